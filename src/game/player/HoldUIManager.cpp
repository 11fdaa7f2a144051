/*
 * Shows the hold panel for a carried object, hides it for a null one and passes drop clicks to the
 * hold manager. Both arguments are stored before the null check, so a click after a null holdable
 * does nothing.
 */
#include "game/player/HoldUIManager.h"

#include "engine/core/SceneObject.h"
#include "game/core/HoldableObject.h"
#include "game/player/PlayerObjectHoldManager.h"

namespace game {

void HoldUIManager::Initialize(PlayerObjectHoldManager* holdManager, HoldableObject* holdable) {
    _holdManager = holdManager;
    _holdableObject = holdable;
    if (!holdable) {
        if (engine::SceneObject* panel = holdPanel.Get()) panel->SetActive(false);
        return;
    }
    if (engine::SceneObject* panel = holdPanel.Get()) panel->SetActive(true);
    if (engine::SceneObject* button = dropButton.Get()) button->SetActive(true);
}

void HoldUIManager::OnClickDropButton() {
    if (_holdManager && _holdableObject) _holdManager->DropPerformed();
}

}  // namespace game
