#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/Json.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

// Builds levels from their data under assets/levels: static blocks with colliders and LevelBlock
// looks, named marker objects, the character lines, trigger areas, and at the root the
// LevelController (id, leave points) and the NavMeshSurface that builds the navigation mesh when
// the level is created. Ends with DressLevel.
class LevelBuilder {
public:
    static constexpr const char* kRestaurantTemplate = "Restaurant Level";
    static constexpr const char* kRestaurantData = "levels/restaurant";

    // Registers the "Restaurant Level" template.
    static void RegisterTemplates(engine::Engine& engine);
    // Fills `root` from level data; bad or missing members are logged and skipped.
    static void Build(engine::SceneObject& root, const engine::Json& data);
    // The navigation area with this name in the restaurant ("Walkable" 0, "Kitchen" 1); -1 if none.
    static int NavigationArea(std::string_view name);
    // The areas customers may walk on: everything but the kitchen.
    static std::uint32_t CustomerAreaMask();
};

}  // namespace game
