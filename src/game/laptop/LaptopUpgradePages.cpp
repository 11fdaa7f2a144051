/*
 * Fills the laptop's two unlock pages, one for menus and one for expansions, and carries out the
 * purchases made on them. A page builds its rows while it has none and afterwards only refreshes
 * them; each row keeps a pointer to its catalogue record and redraws itself from it. A purchase
 * goes through BuyUnlock, which changes the money and the record's flag; then the row, or for
 * expansions the whole page, is filled again. Between fills a currency subscription, made at a
 * row's first Initialize and dropped in OnDestroy, keeps the button and the price colour in step
 * with the money.
 */
#include "game/laptop/LaptopUpgradePages.h"

#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/laptop/LaptopPageRows.h"
#include "game/laptop/LaptopUIManager.h"

namespace game {
namespace {

using namespace laptoprows;

const engine::Color kAffordable(1, 1, 1, 1);
const engine::Color kTooDear(1, 0, 0, 1);

// Initialize runs again at each refresh, so the flag keeps a row to one listener however often it
// is refilled. The listener holds a Ref instead of the row itself and does nothing once that Ref
// yields null.
template <class Row>
void SubscribeToCurrency(Row& row, bool& subscribed, engine::ListenerId& id) {
    if (subscribed) return;
    id = DataManager::OnCurrencyUpdated.Subscribe([ref = engine::Ref<Row>(row)](float currency) {
        if (Row* live = ref.Get()) live->RefreshUnlockButton(currency);
    });
    subscribed = true;
}

void RefreshUnlock(const engine::Ref<engine::ui::Button>& button, const engine::Ref<engine::ui::Text>& price,
                   bool affordable) {
    if (engine::ui::Button* b = button.Get()) b->interactable = affordable;
    if (engine::ui::Text* t = price.Get()) t->color = affordable ? kAffordable : kTooDear;
}

// The money and the unlock flag are one step: a crash keeps both or neither.
template <class Record>
bool BuyUnlock(Record& record) {
    // A price equal to the balance is accepted: 50 in hand and a price of 50 leaves 0.
    const float money = DataManager::Currency();
    if (money < record.UnlockPrice) return false;
    // Opened ahead of both writes and closed on leaving the function, so that both fall inside the
    // one batch.
    engine::PreferenceBatch batch(engine::Prefs());
    DataManager::SetCurrency(money - record.UnlockPrice);
    record.SetIsUnlocked(true);
    return true;
}

engine::SceneObject& RowsParent(const engine::Ref<engine::SceneObject>& parent, engine::SceneObject& page) {
    return parent ? *parent.Get() : page;
}

}  // namespace

void LaptopProductsUnlockUIElement::Initialize(CustomerOrderData& orderData) {
    _orderData = &orderData;
    if (engine::ui::Image* picture = menuTextureImage.Get(); picture && menuTextureOf) {
        const engine::ui::Sprite sprite = menuTextureOf(orderData);
        if (sprite.HasTexture()) {
            picture->sprite = sprite;
            // kAffordable serves here simply as white, so that the picture shows in its own
            // colours.
            picture->color = kAffordable;
        }
    }
    SetText(titleText, orderData.UnlockDisplayName);
    // Every line is hidden first, because the filling loop reaches only those that have a product:
    // with 6 lines and 4 products, the last two stay hidden.
    for (const auto& line : menuOptionUIElements)
        if (MenuOptionUIElement* option = line.Get()) option->Owner().SetActive(false);
    if (orderData.ProductDatas.size() > menuOptionUIElements.size())
        engine::Log::Error("The menu " + orderData.ID + " has " +
                               std::to_string(orderData.ProductDatas.size()) +
                               " products and its unlock row " + std::to_string(menuOptionUIElements.size()) +
                               " product lines; the rest are not shown",
                           Owner().Name());
    // Product and line are paired by index, up to the shorter list: 8 products on 6 lines stop
    // after the sixth. A null product leaves its own line hidden and does not move the later ones
    // up.
    for (std::size_t i = 0; i < orderData.ProductDatas.size() && i < menuOptionUIElements.size(); ++i) {
        const ProductData* product = orderData.ProductDatas[i];
        if (MenuOptionUIElement* option = menuOptionUIElements[i].Get(); option && product)
            option->Initialize(product->DisplayName,
                               productIconOf ? productIconOf(*product) : engine::ui::Sprite());
    }
    SetText(priceText, Dollars(orderData.UnlockPrice));
    const bool unlocked = orderData.IsUnlocked();
    Show(unlockedInfoObject, unlocked);
    if (engine::ui::Button* button = unlockButton.Get()) Show(&button->Owner(), !unlocked);
    Show(ObjectOf(priceText), !unlocked);
    const bool levelLocked = orderData.IsLevelLocked(DataManager::CurrentLevelIndex());
    Show(ObjectOf(requirementLevelText), levelLocked);
    if (levelLocked)
        SetText(requirementLevelText, "Reach Level " + std::to_string(orderData.DisplayedRequirementLevel()));
    Show(requirementsPanel, levelLocked);
    Show(defaultPanel, !levelLocked);
    SubscribeToCurrency(*this, _isSubToCurrencyChange, _currencySubscription);
    // Sets the button from the money held now, without waiting for the next currency change.
    RefreshUnlockButton(DataManager::Currency());
}

void LaptopProductsUnlockUIElement::InitializeRefresh() {
    if (_orderData) Initialize(*_orderData);
}

void LaptopProductsUnlockUIElement::RefreshUnlockButton(float currency) {
    // The same threshold as in BuyUnlock, so a price that exactly matches the money enables the
    // button and can also be paid.
    if (_orderData) RefreshUnlock(unlockButton, priceText, currency >= _orderData->UnlockPrice);
}

void LaptopProductsUnlockUIElement::OnClickUnlockButton() {
    // BuyUnlock compares the money again at the click, whatever state the button was in; a refused
    // purchase leaves the row as it was.
    if (!_orderData || !BuyUnlock(*_orderData)) return;
    Initialize(*_orderData);
}

void LaptopProductsUnlockUIElement::OnDestroy() {
    // The id has a meaning only after a subscription, hence the flag. Clearing the flag makes a
    // second call do nothing.
    if (_isSubToCurrencyChange) DataManager::OnCurrencyUpdated.Unsubscribe(_currencySubscription);
    _isSubToCurrencyChange = false;
}

void LaptopExpandUIElement::Initialize(LaptopExpandUIManager& manager, ExpandData& expandData) {
    // Kept so that a purchase on this row can refresh the whole page.
    _uiManager = &manager;
    _expandData = &expandData;
    SetText(titleText, expandData.UnlockDisplayName);
    SetText(descriptionText, expandData.UnlockDescription);
    SetText(priceText, Dollars(expandData.UnlockPrice));
    const bool unlocked = expandData.IsUnlocked();
    Show(unlockedInfoObject, unlocked);
    Show(unlockButtonObject, !unlocked);
    Show(ObjectOf(priceText), !unlocked);
    const bool levelLocked = expandData.IsLevelLocked(DataManager::CurrentLevelIndex());
    SetText(requirementLevelText, "Reach Level " + std::to_string(expandData.DisplayedRequirementLevel()));
    Show(ObjectOf(requirementLevelText), levelLocked);
    // A true answer must mean that RequirementExpandData is set, because its name is read without
    // a further check.
    const bool expandLocked = expandData.IsRequirementLocked();
    if (expandLocked)
        SetText(requirementExpandText, "Unlock " + expandData.RequirementExpandData->UnlockDisplayName);
    Show(ObjectOf(requirementExpandText), expandLocked);
    // One open requirement is enough: with the level reached but the other expansion still locked,
    // this panel shows and the default one is hidden.
    Show(requirementsPanel, levelLocked || expandLocked);
    Show(defaultPanel, !(levelLocked || expandLocked));
    SubscribeToCurrency(*this, _isSubToCurrencyChange, _currencySubscription);
    RefreshUnlockButton(DataManager::Currency());
}

void LaptopExpandUIElement::InitializeRefresh() {
    if (LaptopExpandUIManager* manager = _uiManager.Get(); manager && _expandData)
        Initialize(*manager, *_expandData);
}

void LaptopExpandUIElement::RefreshUnlockButton(float currency) {
    if (_expandData) RefreshUnlock(unlockButton, priceText, currency >= _expandData->UnlockPrice);
}

void LaptopExpandUIElement::OnClickUnlockButton() {
    // The record is already unlocked when the refresh below runs, so rows that depend on it read
    // the new state.
    if (!_expandData || !BuyUnlock(*_expandData)) return;
    // Expansions that waited for this one lose their requirement at once.
    if (LaptopExpandUIManager* manager = _uiManager.Get())
        manager->InitializeRefresh();
    else
        InitializeRefresh();
}

void LaptopExpandUIElement::OnDestroy() {
    if (_isSubToCurrencyChange) DataManager::OnCurrencyUpdated.Unsubscribe(_currencySubscription);
    _isSubToCurrencyChange = false;
}

void LaptopProductsUnlockUIManager::Initialize(LaptopUIManager& uiManager) {
    _uiManager = &uiManager;
    Owner().SetActive(true);
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    if (!catalogue) return;
    if (_uiElements.empty()) {
        // The catalogue's first menu is the one the restaurant opens with: it never gets a row.
        std::vector<CustomerOrderData*> menus = catalogue->CustomerOrderDatas;
        // The list is a copy, so erasing its first entry leaves the catalogue as it was; 4 menus
        // give 3 rows.
        if (!menus.empty()) menus.erase(menus.begin());
        engine::SceneObject& parent = RowsParent(uiElementsParent, Owner());
        for (CustomerOrderData* menu : menus) {
            if (!menu) continue;
            auto* row = BuildRow<LaptopProductsUnlockUIElement>(uiElementPrefab, parent, Owner().Name());
            // A failed build ends the loop, as each row comes from the same prefab. If none was
            // built, the list stays empty and the next Initialize tries again.
            if (!row) return;
            NameAfter(row->Owner(), menu->ID);
            row->Initialize(*menu);
            _uiElements.emplace_back(row);
        }
        return;
    }
    for (const auto& ref : _uiElements)
        if (LaptopProductsUnlockUIElement* row = ref.Get()) row->InitializeRefresh();
}

void LaptopProductsUnlockUIManager::Hide() {
    // The rows stay in _uiElements, ready to be refreshed by the next Initialize.
    Owner().SetActive(false);
}

void LaptopExpandUIManager::Initialize(LaptopUIManager& uiManager) {
    _uiManager = &uiManager;
    Owner().SetActive(true);
    GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance();
    if (!catalogue) return;
    if (_uiElements.empty()) {
        engine::SceneObject& parent = RowsParent(uiElementsParent, Owner());
        for (ExpandData* expansion : catalogue->ExpandDatas) {
            if (!expansion) continue;
            auto* row = BuildRow<LaptopExpandUIElement>(uiElementPrefab, parent, Owner().Name());
            if (!row) return;
            NameAfter(row->Owner(), expansion->ID);
            // The row's link to this page must be set before a click, or its purchase would
            // refresh that row alone.
            row->Initialize(*this, *expansion);
            _uiElements.emplace_back(row);
        }
        return;
    }
    for (const auto& ref : _uiElements)
        if (LaptopExpandUIElement* row = ref.Get()) row->InitializeRefresh();
}

void LaptopExpandUIManager::InitializeRefresh() {
    // With rows present, Initialize takes its refresh path and builds nothing; it also activates
    // the page. When the laptop manager's Ref yields null, the rows are refreshed directly and the
    // page's active state is left alone.
    if (LaptopUIManager* ui = _uiManager.Get())
        Initialize(*ui);
    else
        for (const auto& ref : _uiElements)
            if (LaptopExpandUIElement* row = ref.Get()) row->InitializeRefresh();
}

void LaptopExpandUIManager::Hide() {
    Owner().SetActive(false);
}

}  // namespace game
