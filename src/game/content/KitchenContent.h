#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class UIManager;

inline constexpr const char* kKitchenWorkerTemplate = "Kitchen Worker";

// The kitchen worker template, the no-free-table bubble, and the `workers` and `trash` dump sections.
void RegisterKitchen(engine::Engine& engine);
// Cooking spots at the level's first two stoves and a worker for each.
void BuildKitchen(engine::SceneObject& level);
// The main screen's message-bubble strip (the kitchen's bubble, the customers' no-free-table bubble)
// and the trash area's hint.
void BuildRestaurantNotices(engine::SceneObject& screen, UIManager& manager);

}  // namespace game
