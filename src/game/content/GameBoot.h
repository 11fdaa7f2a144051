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
// Teaches the script parser the driver verbs the game serves; call it before a script is read.
void RegisterScriptVerbs();
// Loads the first scene, "Boot Scene".
void StartGame(engine::Engine& engine);

// The options of the last RegisterGame (scene builders read the control scheme from them).
const GameOptions& CurrentGameOptions();

}  // namespace game
