#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// The world the characters live in: physics, navigation and animation services, the level and
// walker templates, and the "characters" section of the state dump.
void RegisterWorld(engine::Engine& engine);
// The game scene's GlobalBehaviourManager.
void BuildWorld(engine::Scene& scene);

}  // namespace game
