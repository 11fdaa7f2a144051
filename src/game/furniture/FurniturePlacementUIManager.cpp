/*
 * Switches the placement panel and forwards its finish and rotate clicks to the placement manager,
 * which decides what they do and when the panel closes.
 */
#include "game/furniture/FurniturePlacementUIManager.h"

#include "engine/core/SceneObject.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/ui/UIManager.h"

namespace game {

void FurniturePlacementUIManager::Initialize(PlayerFurniturePlacementManager* manager) {
    _placementManager = manager;
}

void FurniturePlacementUIManager::Show() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
    if (UIManager* ui = UIManager::ExistingInstance())
        if (engine::SceneObject* trashInfo = ui->TrashInfoObject()) trashInfo->SetActive(false);
}

void FurniturePlacementUIManager::Hide() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

bool FurniturePlacementUIManager::IsShown() const {
    const engine::SceneObject* p = panel.Get();
    return p && p->IsActiveSelf();
}

void FurniturePlacementUIManager::OnClickFinishPlacementButton() {
    // The result is not needed here: a refused release keeps the piece in hand and the panel open,
    // and a successful one hides the panel from within the manager.
    if (PlayerFurniturePlacementManager* manager = _placementManager.Get())
        manager->ReleaseCurrentFurniture();
}

void FurniturePlacementUIManager::OnClickRotationButton() {
    // This changes the manager's rotation value; the piece itself turns when the manager next
    // follows the placement point.
    if (PlayerFurniturePlacementManager* manager = _placementManager.Get())
        manager->IncreaseRotationValueStep();
}

}  // namespace game
