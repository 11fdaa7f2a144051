#pragma once
#include "game/core/SceneNames.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// Registers "Boot Scene": the loader with its bar, and the app manager that carries on into the game.
void RegisterBootScene(engine::Engine& engine);
void BuildBootScene(engine::Scene& scene);

}  // namespace game
