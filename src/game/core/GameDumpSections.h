#pragma once
#include "engine/resources/Json.h"

namespace engine {
class Engine;
}

namespace game {

// The game state's dump sections: gameState, currency, energy, levelIndex, levelExp,
// tutorialCompleted, sound, vibration and catalogue.
void RegisterGameDumpSections(engine::Engine& engine);

// The IDs of every product, menu, furniture kind and expansion, in catalogue order.
engine::Json CatalogueDump();

}  // namespace game
