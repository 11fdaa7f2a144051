/*
 * Opens the price panel for one banner, hands each product of the menu to a row and returns
 * control to the banner on closing. The rows change the products while the panel is open, so
 * saving only redraws totals, whereas cancelling makes the visible rows restore their starting
 * factors. Both then hide the panel and call the banner's CancelInteraction. The energy
 * subscription is made at the first opening and lasts until the panel is destroyed.
 */
#include "game/progression/CustomerOrderPriceSetUIManager.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManager.h"
#include "game/progression/CustomerOrderMenuBanner.h"
#include "game/progression/CustomerOrderPriceSetUIElement.h"

namespace game {

namespace {
// Shared by the fade and the scale so that both finish together.
constexpr float kOpenDuration = 0.2f;
}  // namespace

void CustomerOrderPriceSetUIManager::Initialize(CustomerOrderMenuBanner* menuBanner,
                                                CustomerOrderData* orderData) {
    _menuBanner = menuBanner;
    _orderData = orderData;
    Owner().SetActive(true);

    if (engine::ui::CanvasGroup* background = backgroundCanvasGroup.Get()) {
        // A fade left from an earlier opening would go on writing alpha against the new one, so it
        // is ended before the restart from 0.
        engine::Tweens().Kill(background);
        background->alpha = 0.0f;
        // The callbacks hold a Ref instead of the raw pointer, so a group destroyed during the
        // fade is skipped; the getter then answers 1, the fade's end value.
        engine::Tweens().Fade(
            background,
            [ref = engine::Ref<engine::ui::CanvasGroup>(*background)] { return ref ? ref->alpha : 1.0f; },
            [ref = engine::Ref<engine::ui::CanvasGroup>(*background)](float a) {
                if (engine::ui::CanvasGroup* live = ref.Get()) live->alpha = a;
            },
            1.0f, kOpenDuration);
    }
    if (engine::ui::RectTransform* body = groupRectTransform.Get()) {
        engine::Tweens().Kill(&body->GetTransform());
        body->GetTransform().SetLocalScale(engine::Vec3(0.01f));
        engine::Tweens().Scale(body->GetTransform(), 1.0f, kOpenDuration);
    }
    if (engine::ui::Image* picture = rawImage.Get(); picture && orderData && pictureOf)
        picture->sprite = pictureOf(*orderData);

    // Every row is hidden first and Initialize shows those it fills. Otherwise a menu of two
    // products opened after one of four would still show two old rows.
    for (const auto& ref : productUIElements)
        if (CustomerOrderPriceSetUIElement* row = ref.Get()) row->Owner().SetActive(false);
    if (orderData) {
        if (orderData->ProductDatas.size() > productUIElements.size())
            engine::Log::Error("The price panel has fewer rows than " + orderData->ID + " has products",
                               Name());
        for (std::size_t i = 0; i < orderData->ProductDatas.size() && i < productUIElements.size(); ++i)
            if (CustomerOrderPriceSetUIElement* row = productUIElements[i].Get())
                row->Initialize(this, orderData->ProductDatas[i]);
    }

    // Saving costs nothing, so its price is not shown.
    if (engine::ui::Text* energy = energyAmountText.Get())
        if (engine::SceneObject* holder = energy->Owner().Parent()) holder->SetActive(false);

    // The panel can be opened many times, and a second subscription would overwrite the only
    // stored listener ID, leaving the first impossible to remove.
    if (!_isSubToCurrencyChange) {
        _energyListener =
            DataManager::OnEnergyCurrencyUpdated.Subscribe([this](int energy) { RefreshSaveButton(energy); });
        _isSubToCurrencyChange = true;
    }
    // The listener reports later changes only, so the button's state at opening comes from the
    // current amount.
    RefreshSaveButton(DataManager::EnergyCurrency());
}

void CustomerOrderPriceSetUIManager::RefreshSaveButton(int energyCurrency) {
    // The exact amount is enough: with the default of 5, an energy of 5 enables the button and 4
    // disables it and turns the text red.
    const bool enough = energyCurrency >= energyAmountToSave;
    if (engine::ui::Button* save = saveButton.Get()) save->interactable = enough;
    if (engine::ui::Text* energy = energyAmountText.Get())
        energy->color = enough ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1);
}

void CustomerOrderPriceSetUIManager::OnClickSave() {
    // Banners sharing a product with this menu show their new totals too.
    GameManager* manager = GameManager::ExistingInstance();
    LevelManager* levels = manager ? manager->levelManager.Get() : nullptr;
    if (LevelController* level = levels ? levels->currentLevel.Get() : nullptr)
        for (const auto& ref : level->MenuBanners())
            if (CustomerOrderMenuBanner* banner = ref.Get()) banner->RefreshPrice();
    Owner().SetActive(false);
    if (CustomerOrderMenuBanner* banner = _menuBanner.Get()) banner->CancelInteraction();
}

// Only visible rows are reset. A hidden row may still hold a product from an earlier menu, and
// resetting it would overwrite that product's current factor with an old one. Other banners need
// no redraw here, since edits refreshed only the banner that opened the panel.
void CustomerOrderPriceSetUIManager::OnClickCancel() {
    for (const auto& ref : productUIElements)
        if (CustomerOrderPriceSetUIElement* row = ref.Get(); row && row->Owner().IsActiveSelf())
            row->ResetSellPriceMultiplier();
    Owner().SetActive(false);
    if (CustomerOrderMenuBanner* banner = _menuBanner.Get()) banner->CancelInteraction();
}

void CustomerOrderPriceSetUIManager::RefreshPriceTextOnMenuBanner() {
    if (CustomerOrderMenuBanner* banner = _menuBanner.Get()) banner->RefreshPrice();
}

// The listener captures this panel, so it has to be removed before the panel is gone; clearing the
// flag makes a repeated call harmless.
void CustomerOrderPriceSetUIManager::OnDestroy() {
    if (_isSubToCurrencyChange) DataManager::OnEnergyCurrencyUpdated.Unsubscribe(_energyListener);
    _isSubToCurrencyChange = false;
}

}  // namespace game
