#pragma once
#include "engine/resources/Json.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

// The level's expansion areas, one per expansion record ("expansions" in the level data): each
// area's group splits into what the expansion brings (floor, ceiling, lights, tables: shown once
// it is unlocked, hiding the walls that close the area off) and a blocker that keeps the area out
// of the navigation mesh while it is locked. Call after the level is dressed.
void BuildExpansionAreas(engine::SceneObject& levelRoot, const engine::Json& data);

// The "expansions" section of the state dump.
void RegisterExpansionContent(engine::Engine& engine);

}  // namespace game
