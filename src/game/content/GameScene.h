#pragma once
#include "game/core/SceneNames.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// The root that carries the GameManager; sub-managers go on child objects of it.
inline constexpr const char* kGameManagerObjectName = "Game Manager";

// Registers "Game Scene" with the engine's scenes.
void RegisterGameScene(engine::Engine& engine);

// Assembles the game scene: the game manager with its sub-managers, the catalogue manager, then each
// subsystem's own objects (the player, the screens, ...), each added by one call of its owner.
void BuildGameScene(engine::Scene& scene);

// The game manager's object of a scene being assembled (null before BuildGameScene created it).
engine::SceneObject* GameManagerObject(engine::Scene& scene);

}  // namespace game
