/*
 * Opens the laptop screen for a character, holds that character still until the interaction is
 * cancelled, and forwards bought carts to the order manager. The screen and the manager are looked
 * up when first needed and then kept.
 */
#include "game/laptop/Laptop.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/behaviours/Character.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopUIManager.h"

namespace game {

void Laptop::Interacted(Character& character) {
    if (OnInteracted) OnInteracted(character);
    _character = &character;
    if (!screen) screen = engine::FindFirst<LaptopUIManager>(true);
    if (LaptopUIManager* ui = screen.Get()) {
        ui->Show(*this);
    } else {
        engine::Log::Error("No laptop screen in the scene", Owner().Name());
        // With no screen to close, the character is forgotten before its movement is locked, so it
        // is not left frozen.
        _character = nullptr;
        return;
    }
    character.SetIsCanMove(false);
}

void Laptop::CancelInteraction() {
    Character* character = _character.Get();
    // Without a stored character there is nothing to undo, so a repeated cancel has no effect.
    if (!character) return;
    character->SetIsCanMove(true);
    _character = nullptr;
}

LaptopOrderManager* Laptop::OrderManager() {
    if (!orderManager) orderManager = engine::FindFirst<LaptopOrderManager>(true);
    return orderManager.Get();
}

void Laptop::NewPacksOrdered(const std::vector<ProductData*>& productDatas,
                             const std::vector<FurnitureData*>& furnitureDatas) {
    if (LaptopOrderManager* manager = OrderManager()) manager->NewPacksOrdered(productDatas, furnitureDatas);
}

}  // namespace game
