/*
 * Registers one scene that builds nothing; RegisterGame must run before StartGame loads it by
 * name.
 */
#include "game/GameBoot.h"

#include "engine/core/Engine.h"

namespace game {

void RegisterGame(engine::Engine& engine, const GameOptions& /*options*/) {
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
}

void StartGame(engine::Engine& engine) {
    engine.LoadSceneNow("Empty");
}

}  // namespace game
