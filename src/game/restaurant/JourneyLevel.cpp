/*
 * Finds the level in play and its first lines by following the chain from the game manager, giving
 * null as soon as a link is missing.
 */
#include "game/restaurant/JourneyLevel.h"

#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/ServiceLine.h"

namespace game::journey {

LevelController* Level() {
    GameManager* game = GameManager::ExistingInstance();
    LevelManager* levels = game ? game->levelManager.Get() : nullptr;
    return levels ? levels->currentLevel.Get() : nullptr;
}

CashierLine* FirstCashierLine() {
    LevelController* level = Level();
    // The empty check must come before front(), which is undefined on an empty container.
    if (!level || level->CashierLines().empty()) return nullptr;
    return level->CashierLines().front().Get();
}

ServiceLine* FirstServiceLine() {
    LevelController* level = Level();
    if (!level || level->ServiceLines().empty()) return nullptr;
    return level->ServiceLines().front().Get();
}

}  // namespace game::journey
