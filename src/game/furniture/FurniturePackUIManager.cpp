/*
 * Shows the pack panel while a pack is set and hands the open button's click to the pack manager,
 * reading the button's visibility back from the pack's own opened state.
 */
#include "game/furniture/FurniturePackUIManager.h"

#include "engine/core/SceneObject.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/PlayerFurniturePackManager.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        if (o->IsActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void FurniturePackUIManager::Initialize(PlayerFurniturePackManager* manager, FurniturePack* pack) {
    _furniturePackManager = manager;
    _furniturePack = pack;
    if (!pack) {
        Show(furniturePackPanel, false);
        return;
    }
    Show(furniturePackPanel, true);
    RefreshButtons();
}

void FurniturePackUIManager::RefreshButtons() {
    if (const FurniturePack* pack = _furniturePack.Get()) Show(buttonOpenThePack, !pack->IsOpened());
}

void FurniturePackUIManager::OnClickOpenThePackButton() {
    if (PlayerFurniturePackManager* manager = _furniturePackManager.Get()) manager->OpenThePack();
    // The pack marks itself opened within the call above, not when the lids finish turning, so
    // this refresh already hides the button.
    RefreshButtons();
}

}  // namespace game
