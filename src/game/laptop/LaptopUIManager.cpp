/*
 * Runs the laptop's shop screen: it slides the screen in and out, switches panels and pages, and
 * holds the cart until it is paid for. The pages add records to two cart lists; each change goes
 * through RefreshCartUI, which redraws the total and the contents and then decides whether the buy
 * button can be pressed. Currency changes reach that same decision through a subscription made on
 * the first Show and dropped in OnDestroy. BuyAllCart needs the laptop that Show stored, because
 * the order is placed through it.
 */
#include "game/laptop/LaptopUIManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/FurnitureData.h"
#include "game/core/GameManager.h"
#include "game/core/ProductData.h"
#include "game/laptop/Laptop.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUpgradePages.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// The strip of customers' message bubbles on the main screen would show through the shop.
void ShowMessageBubbleStrip(bool shown) {
    if (UIManager* ui = UIManager::ExistingInstance())
        if (engine::SceneObject* strip = ui->MessageBubbleInfoLabelsScrollViewObject.Get())
            strip->SetActive(shown);
}

// Prefers the audio manager held by the game manager and searches for one only when that is unset;
// with neither, the checkout is silent.
void PlayCheckoutAudio() {
    AudioManager* audio = nullptr;
    if (GameManager* manager = GameManager::ExistingInstance()) audio = manager->audioManager.Get();
    if (!audio) audio = engine::FindFirst<AudioManager>();
    if (audio) audio->PlayCheckoutAudio();
}

}  // namespace

// Goes by whether the group's object is active, and a missing group counts as closed. Hide clears
// the IsShown flag at once but does not deactivate the group itself, so the two can differ.
bool LaptopUIManager::IsOpen() const {
    const engine::ui::RectTransform* group = groupRectTransform.Get();
    return group && group->Owner().IsActive();
}

void LaptopUIManager::OnCreate() {
    _productShopUIManager = Owner().FindInChildren<LaptopProductShopUIManager>(true);
    _furnitureShopUIManager = Owner().FindInChildren<LaptopFurnitureShopUIManager>(true);
    _productsUnlockUIManager = Owner().FindInChildren<LaptopProductsUnlockUIManager>(true);
    _laptopExpandUIManager = Owner().FindInChildren<LaptopExpandUIManager>(true);
    // Buttons get this manager before they are stored. The order in which the side buttons are
    // found is the order that EnableTargetIndexSideCategoryButton counts in.
    for (LaptopTopCategoryButton* button : Owner().FindAllInChildren<LaptopTopCategoryButton>(true)) {
        button->Initialize(*this);
        _topCategoryButtons.emplace_back(button);
    }
    for (LaptopSideCategoryButton* button : Owner().FindAllInChildren<LaptopSideCategoryButton>(true)) {
        button->Initialize(*this);
        _sideCategoryButtons.emplace_back(button);
    }
}

void LaptopUIManager::OnDestroy() {
    if (_isSubToCurrencyChange) DataManager::OnCurrencyUpdated.Unsubscribe(_currencySubscription);
    _isSubToCurrencyChange = false;
}

void LaptopUIManager::Show(Laptop& laptop) {
    _laptop = &laptop;
    if (engine::ui::RectTransform* group = groupRectTransform.Get()) {
        // A slide still running from an earlier Hide would go on moving the group against this
        // one.
        engine::Tweens().Kill(group);
        group->SetAnchoredPosition(initialGroupPosition);
        group->Owner().SetActive(true);
        const engine::Vec2 target = targetGroupPosition;
        engine::Tweens()
            .Float(group, 0.0f, 1.0f, 0.5f,
                   [ref = engine::Ref<engine::ui::RectTransform>(*group), from = initialGroupPosition,
                    target](float t) {
                       // The group may be destroyed during the slide, so the reference is checked
                       // at each step. OutBack passes 1 shortly before the end: with the default
                       // positions, t = 0.5 gives -700 and t = 1.1 gives 140, a small overshoot
                       // before settling at 0.
                       if (engine::ui::RectTransform* live = ref.Get())
                           live->SetAnchoredPosition(from + (target - from) * t);
                   })
            .SetEase(engine::Ease::OutBack);
    }
    _shown = true;
    // Raising the click event opens the initial category in the same way as a press on its button.
    if (LaptopSideCategoryButton* first = initialSideCategoryButton.Get())
        if (engine::ui::Button* button = first->Button()) button->OnClick.Raise();
    ResetCart();
    ShowMessageBubbleStrip(false);
    // Brings back side buttons that HideAllSideCategoryButtons may have switched off.
    for (const auto& ref : _sideCategoryButtons)
        if (LaptopSideCategoryButton* button = ref.Get()) button->Owner().SetActive(true);
    // Hide leaves the subscription in place, so without this flag every opening would add another
    // listener, and OnDestroy could remove only the last one. The listener holds a checked
    // reference, not a bare pointer to this object.
    if (!_isSubToCurrencyChange) {
        _currencySubscription = DataManager::OnCurrencyUpdated.Subscribe(
            [ref = engine::Ref<LaptopUIManager>(*this)](float currency) {
                if (LaptopUIManager* live = ref.Get()) live->RefreshBuyAllCartButton(currency);
            });
        _isSubToCurrencyChange = true;
    }
    RefreshBuyAllCartButton(DataManager::Currency());
}

void LaptopUIManager::Hide() {
    _shown = false;
    ShowMessageBubbleStrip(true);
    engine::ui::RectTransform* group = groupRectTransform.Get();
    // Ends the player's interaction with the laptop. It captures its own reference to the laptop,
    // so it does not depend on this manager when the slide finishes. With no group there is no
    // slide to wait for, and it runs immediately.
    auto release = [laptop = _laptop] {
        if (Laptop* live = laptop.Get()) live->CancelInteraction();
    };
    if (!group) {
        release();
        return;
    }
    engine::Tweens().Kill(group);
    // Starts from where the group is now, not from the shown position, so closing during the
    // opening slide does not make it jump.
    const engine::Vec2 from = group->AnchoredPosition();
    engine::Tweens()
        .Float(
            group, 0.0f, 1.0f, 0.25f,
            [ref = engine::Ref<engine::ui::RectTransform>(*group), from, to = initialGroupPosition](float t) {
                if (engine::ui::RectTransform* live = ref.Get())
                    live->SetAnchoredPosition(from + (to - from) * t);
            })
        .OnComplete(release);
}

// Products and furniture replace each other within the shop panel; the panel itself is switched
// separately by ShowShopPanel.
void LaptopUIManager::ShowProductShopUI() {
    if (LaptopProductShopUIManager* page = _productShopUIManager.Get()) page->Initialize(*this);
    if (LaptopFurnitureShopUIManager* page = _furnitureShopUIManager.Get()) page->Hide();
}

void LaptopUIManager::ShowFurnitureShopUI() {
    if (LaptopFurnitureShopUIManager* page = _furnitureShopUIManager.Get()) page->Initialize(*this);
    if (LaptopProductShopUIManager* page = _productShopUIManager.Get()) page->Hide();
}

// The unlock and expansion pages form the second pair and do not touch the shop pages.
void LaptopUIManager::ShowProductsUnlockUI() {
    if (LaptopProductsUnlockUIManager* page = _productsUnlockUIManager.Get()) page->Initialize(*this);
    if (LaptopExpandUIManager* page = _laptopExpandUIManager.Get()) page->Hide();
}

void LaptopUIManager::ShowExpandUI() {
    if (LaptopExpandUIManager* page = _laptopExpandUIManager.Get()) page->Initialize(*this);
    if (LaptopProductsUnlockUIManager* page = _productsUnlockUIManager.Get()) page->Hide();
}

void LaptopUIManager::ShowShopPanel() {
    if (engine::SceneObject* panel = shopPanel.Get()) panel->SetActive(true);
    if (engine::SceneObject* panel = upgradePanel.Get()) panel->SetActive(false);
}

void LaptopUIManager::ShowUpgradePanel() {
    if (engine::SceneObject* panel = upgradePanel.Get()) panel->SetActive(true);
    if (engine::SceneObject* panel = shopPanel.Get()) panel->SetActive(false);
}

void LaptopUIManager::ReleaseAllTopCategoryButtons() {
    for (const auto& ref : _topCategoryButtons)
        if (LaptopTopCategoryButton* button = ref.Get()) button->ReleaseButton();
}

void LaptopUIManager::ReleaseAllSideCategoryButtons() {
    for (const auto& ref : _sideCategoryButtons)
        if (LaptopSideCategoryButton* button = ref.Get()) button->ReleaseButton();
}

void LaptopUIManager::AddProductDataToCart(ProductData& productData, int count) {
    // A pack is stored as one entry, so a count of 3 adds the same pointer three times. A count of
    // zero or less adds nothing, though the cart is still redrawn.
    for (int i = 0; i < count; ++i) _productDatasOnCart.push_back(&productData);
    RefreshCartUI();
}

void LaptopUIManager::AddFurnitureDataToCart(FurnitureData& furnitureData, int count) {
    for (int i = 0; i < count; ++i) _furnitureDatasOnCart.push_back(&furnitureData);
    RefreshCartUI();
}

void LaptopUIManager::ResetCart() {
    _productDatasOnCart.clear();
    _furnitureDatasOnCart.clear();
    RefreshCartUI();
}

// Repeated entries are summed one by one, so quantities need no separate factor: two packs at 24
// and one piece of furniture at 150 come to 198.
float LaptopUIManager::GetCartTotalPrice() const {
    float total = 0.0f;
    for (const ProductData* product : _productDatasOnCart) total += product->PackPrice();
    for (const FurnitureData* furniture : _furnitureDatasOnCart) total += furniture->BuyPrice;
    return total;
}

void LaptopUIManager::RefreshCartUI() {
    const std::string total = "$" + FloatExtensions::LargeFloatToString(GetCartTotalPrice());
    if (engine::ui::Text* label = cartTotalPriceText.Get()) {
        label->text = total;
        engine::Transform& transform = label->GetTransform();
        // Quick additions would otherwise start a punch from a half-scaled label and could leave
        // it the wrong size.
        engine::Tweens().Kill(&transform);
        transform.SetLocalScale(engine::Vec3(1.0f));
        engine::Tweens().PunchScale(transform, engine::Vec3(0.25f), 0.25f, 10, 1.0f);
    }
    if (engine::ui::Text* label = cartTotalPriceInnerText.Get()) label->text = total;
    if (engine::ui::Text* content = cartContentText.Get()) {
        // One line per record, in the order first added, with how many packs of it.
        std::vector<std::pair<std::string, int>> lines;
        // Entries are matched by display name, so records that share a name share a line. Cola,
        // Chips, Cola becomes a line with 2 for Cola, then a line with 1 for Chips.
        auto add = [&lines](const std::string& name) {
            for (auto& line : lines)
                if (line.first == name) {
                    ++line.second;
                    return;
                }
            lines.emplace_back(name, 1);
        };
        for (const ProductData* product : _productDatasOnCart) add(product->DisplayName);
        for (const FurnitureData* furniture : _furnitureDatasOnCart) add(furniture->DisplayName);
        std::string text;
        for (const auto& [name, count] : lines) text += std::to_string(count) + " \u00D7 " + name + "\n";
        content->text = text.empty() ? "Your cart is empty" : text;
    }
    RefreshBuyAllCartButton(DataManager::Currency());
}

// Having exactly the total is enough. With a total of 198, a currency of 198 enables the button,
// while 150 disables it and turns the inner total red. An empty cart also disables the button, but
// its total stays white, since nothing is too dear.
void LaptopUIManager::RefreshBuyAllCartButton(float currency) {
    const bool empty = _productDatasOnCart.empty() && _furnitureDatasOnCart.empty();
    const bool affordable = !empty && GetCartTotalPrice() <= currency;
    if (engine::ui::Button* button = buyAllCartButton.Get()) button->interactable = affordable;
    if (engine::ui::Text* label = cartTotalPriceInnerText.Get())
        label->color = empty || affordable ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1);
}

void LaptopUIManager::BuyAllCart() {
    const float total = GetCartTotalPrice();
    const float money = DataManager::Currency();
    if (money < total) return;
    // Checked before any money is taken, so a failure here leaves both the currency and the cart
    // as they were.
    Laptop* laptop = _laptop.Get();
    if (!laptop || !laptop->OrderManager()) {
        engine::Log::Error("The cart has no laptop to order through; nothing is bought", Owner().Name());
        return;
    }
    {
        // The money and the order are one step: a crash keeps both or neither.
        engine::PreferenceBatch batch(engine::Prefs());
        DataManager::SetCurrency(money - total);
        laptop->NewPacksOrdered(_productDatasOnCart, _furnitureDatasOnCart);
    }
    PlayCheckoutAudio();
    // Has to follow the order, because it clears the same two lists that were handed to the
    // laptop.
    ResetCart();
}

// Changes only whether the buttons can be pressed; they stay visible. Followed by
// EnableTargetIndexSideCategoryButton(2), it leaves just the third side button usable.
void LaptopUIManager::DisableAllTopAndSideCategoryButtons() {
    for (const auto& ref : _sideCategoryButtons)
        if (LaptopSideCategoryButton* b = ref.Get(); b && b->Button()) b->Button()->interactable = false;
    for (const auto& ref : _topCategoryButtons)
        if (LaptopTopCategoryButton* b = ref.Get(); b && b->Button()) b->Button()->interactable = false;
}

void LaptopUIManager::EnableAllTopAndSideCategoryButtons() {
    for (const auto& ref : _sideCategoryButtons)
        if (LaptopSideCategoryButton* b = ref.Get(); b && b->Button()) b->Button()->interactable = true;
    for (const auto& ref : _topCategoryButtons)
        if (LaptopTopCategoryButton* b = ref.Get(); b && b->Button()) b->Button()->interactable = true;
}

// The index is a position in the list filled by OnCreate, starting at 0. One outside the list is
// logged as a warning and changes nothing.
void LaptopUIManager::EnableTargetIndexSideCategoryButton(int index) {
    if (index < 0 || index >= static_cast<int>(_sideCategoryButtons.size())) {
        engine::Log::Warning("No laptop side button " + std::to_string(index), Owner().Name());
        return;
    }
    if (LaptopSideCategoryButton* b = _sideCategoryButtons[static_cast<std::size_t>(index)].Get();
        b && b->Button())
        b->Button()->interactable = true;
}

// The buttons stay hidden until the next Show activates them again.
void LaptopUIManager::HideAllSideCategoryButtons() {
    for (const auto& ref : _sideCategoryButtons)
        if (LaptopSideCategoryButton* button = ref.Get()) button->Owner().SetActive(false);
}

}  // namespace game
