#pragma once

namespace engine {
class Engine;
}

namespace game {

struct GameOptions {
    bool headless = true;
    bool touch = false;
};

// Registers the game's templates, scenes, dump sections and driver actions with the engine.
void RegisterGame(engine::Engine& engine, const GameOptions& options);
// Loads the first scene.
void StartGame(engine::Engine& engine);

}  // namespace game
