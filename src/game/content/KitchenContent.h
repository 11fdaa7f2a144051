#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

inline constexpr const char* kKitchenWorkerTemplate = "Kitchen Worker";

// The kitchen worker template, the trash of a tray, and the `workers` dump section.
void RegisterKitchen(engine::Engine& engine);
// Cooking spots at the level's first two stoves and a worker for each.
void BuildKitchen(engine::SceneObject& level);

}  // namespace game
