/*
 * Shows a menu's picture and total price and runs the handover to the price panel and back.
 * Interacting stores the character, stops its movement, places and switches on the additional
 * camera, then opens the panel. The panel calls CancelInteraction after both saving and
 * cancelling, which switches the camera's object off, redraws the total and lets the stored
 * character move again.
 */
#include "game/progression/CustomerOrderMenuBanner.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/behaviours/Character.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/FloatExtensions.h"
#include "game/core/GameManager.h"
#include "game/progression/CustomerOrderPriceSetUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/VirtualCamera.h"

namespace game {

void CustomerOrderMenuBanner::OnFirstFrame() {
    if (!orderData) return;
    // Initialize does not touch the display name, so a banner dressed by a direct call keeps the
    // name it had.
    displayName = orderData->UnlockDisplayName;
    Initialize(orderData);
}

void CustomerOrderMenuBanner::Initialize(CustomerOrderData* od) {
    orderData = od;
    if (!od) return;
    if (engine::MeshRenderer* face = renderer.Get()) {
        // A copy per banner, so banners sharing one model each show their own menu.
        engine::Material picture = face->material;
        picture.name = "Menu Banner " + od->ID;
        picture.texture = engine::TextureLibrary::Find(od->MenuBannerTexture);
        if (!picture.texture)
            engine::Log::Warning("No picture \"" + od->MenuBannerTexture + "\" for the menu " + od->ID,
                                 Name());
        // Assigned even when the texture lookup found nothing, so the face then carries a copy
        // without a texture.
        face->material = picture;
    }
    if (isWhiteText)
        if (engine::ui::Text* label = priceText.Get()) {
            // Climbs to the nearest canvas above the label so that its other texts turn white as
            // well; without a canvas only the texts under the label's own object change.
            engine::SceneObject* canvas = &label->Owner();
            while (canvas && !canvas->Get<engine::ui::Canvas>()) canvas = canvas->Parent();
            for (engine::ui::Text* text :
                 (canvas ? *canvas : label->Owner()).FindAllInChildren<engine::ui::Text>())
                text->color = engine::Color(1, 1, 1, 1);
        }
    RefreshPrice();
}

void CustomerOrderMenuBanner::RefreshPrice() {
    if (!orderData) return;
    if (engine::ui::Text* label = priceText.Get())
        label->SetText("$" + FloatExtensions::LargeFloatToString(orderData->GetPaymentValue()));
}

void CustomerOrderMenuBanner::Interacted(Character& character) {
    if (OnInteracted) OnInteracted(character);
    _character = &character;
    character.SetIsCanMove(false);
    GameManager* manager = GameManager::ExistingInstance();
    if (VirtualCamera* camera = manager ? manager->AdditionalVirtualCamera() : nullptr) {
        // Without a camera point the camera is still switched on and keeps its last position and
        // rotation.
        if (engine::SceneObject* point = cameraPoint.Get()) {
            camera->GetTransform().SetPosition(point->GetTransform().Position());
            camera->GetTransform().SetRotation(point->GetTransform().Rotation());
        }
        camera->Owner().SetActive(true);
        camera->SetEnabled(true);
    }
    UIManager* ui = UIManager::ExistingInstance();
    if (CustomerOrderPriceSetUIManager* panel = ui ? ui->CustomerOrderPriceSetUIManager.Get() : nullptr)
        panel->Initialize(this, orderData);
    else
        engine::Log::Error("No price panel to open", Name());
}

void CustomerOrderMenuBanner::CancelInteraction() {
    GameManager* manager = GameManager::ExistingInstance();
    if (VirtualCamera* camera = manager ? manager->AdditionalVirtualCamera() : nullptr)
        camera->Owner().SetActive(false);
    // On cancel the rows have already put their factors back by now, so this reads the restored
    // prices.
    RefreshPrice();
    if (Character* character = _character.Get()) {
        character->SetIsCanMove(true);
        // Forgetting the character means a repeated call leaves movement alone.
        _character = nullptr;
    }
}

}  // namespace game
