/*
 * Passes the play press on to the game manager, which starts the level.
 */
#include "game/ui/UIMainMenu.h"

#include "game/core/GameManager.h"

namespace game {

void UIMainMenu::OnPlayButtonClick() {
    if (GameManager* manager = GameManager::Instance()) manager->LevelStart();
}

}  // namespace game
