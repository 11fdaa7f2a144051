#pragma once

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// The cashier's templates (product buttons, warnings, notes and coins) and its dump sections.
void RegisterCashier(engine::Engine& engine);
// The on-screen cashier controls, under the main canvas; hidden until the player uses the desk.
void BuildCashierScreen(engine::Scene& scene);
// The desk, its camera, register display and change spots, and the service spot on the counter, in a
// level being built; wires the level's cashier lines to the desk.
void BuildCashierDesk(engine::SceneObject& level);

}  // namespace game
