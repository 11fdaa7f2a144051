/*
 * Drives the cashier screen: product buttons, the payment button, the checkout panels and short
 * warnings. For a new order ShowMenuSelectPanel opens the product type panel of its first item,
 * and each button click climbs from CashierMenuOption to CashierMenuOptionSelected, which accepts
 * products in the order's own sequence. _currentMenuSelectProductNo holds the index of the next
 * expected product, and after the last one control returns to the CashierGameplayManager. That
 * manager calls back to show the payment and checkout panels. Initialize must come first, because
 * without a manager there is no order to work from.
 */
#include "game/cashier/CashierUIManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/core/ConversionExtensions.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"

namespace game {
namespace {

// Changes the ASCII letters a to z and leaves other bytes alone, so accented letters in UTF-8 stay
// intact but are not raised.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool AnyShelfHolds(const ProductData& product) {
    LevelController* level = journey::Level();
    if (!level) return false;
    for (const auto& ref : level->ProductsShelves())
        if (const ProductsShelf* shelf = ref.Get(); shelf && shelf->IsHaveTargetProduct(product)) return true;
    return false;
}

// An object that is not set or no longer exists is skipped, so panels and buttons may be left out
// of the screen.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// A locked product shows its lock group, hides its price and cannot be pressed. A price of zero or
// less gives an empty label instead of "$0".
void CashierMenuOption::Initialize(ProductData& productData, const engine::ui::Sprite& icon) {
    _productData = &productData;
    if (engine::ui::Image* image = iconImage.Get()) image->sprite = icon;
    if (engine::ui::Text* name = nameText.Get()) name->text = Upper(productData.DisplayName);
    const float price = productData.SellPrice();
    const std::string priceLabel = price > 0.0f ? "$" + FloatExtensions::LargeFloatToString(price) : "";
    _locked = !productData.IsAvailable();
    SetShown(lockedGroup, _locked);
    if (engine::ui::Text* text = priceText.Get()) {
        text->text = priceLabel;
        text->Owner().SetActive(!_locked);
    }
    if (engine::ui::Button* b = button.Get()) b->interactable = !_locked;
}

void CashierMenuOption::OnClickButton() {
    if (!_productData) return;
    // Looks for the screen on this object and then up its parents, so a button made from the
    // prefab needs no link to it, but it must sit somewhere below the screen's object.
    for (engine::SceneObject* o = &Owner(); o; o = o->Parent())
        if (CashierUIManager* ui = o->Get<CashierUIManager>()) {
            ui->CashierMenuOptionSelected(*_productData);
            return;
        }
}

void CashierUIManager::Initialize(CashierGameplayManager& manager) {
    _cashierGameplayManager = &manager;
}

// The type is used as an index into the panels; a value that matches none, such as -1, hides them
// all.
void CashierUIManager::ShowOnlyTypePanel(int type) {
    for (std::size_t i = 0; i < menuSelectTypePanels.size(); ++i)
        SetShown(menuSelectTypePanels[i], static_cast<int>(i) == type);
}

// Starts the picking from the first product. The panel has to be shown before
// MenuSelectOptionsRefresh, which returns early while the panel is switched off.
void CashierUIManager::ShowMenuSelectPanel() {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    CustomerOrderData* order = manager ? manager->CurrentOrder() : nullptr;
    SetShown(menuSelectPanel, true);
    SetShown(paymentPanel, false);
    HideCheckoutPanels();
    if (order && !order->ProductDatas.empty() && order->ProductDatas.front())
        ShowOnlyTypePanel(static_cast<int>(order->ProductDatas.front()->Type));
    else
        ShowOnlyTypePanel(-1);
    SetShown(backButtonObject, false);
    _currentMenuSelectProductNo = 0;
    MenuSelectOptionsRefresh();
    // Declining is offered when some product of the order is on no shelf, and not before the
    // tutorial is completed.
    bool missing = false;
    if (order)
        for (const ProductData* p : order->ProductDatas)
            if (p && !AnyShelfHolds(*p)) missing = true;
    SetShown(declineOrderButton, missing && DataManager::IsTutorialCompleted());
}

// Throws the old buttons away and builds new ones from the catalogue, so lock state, price and
// icon are current. It leaves the picking progress alone, which lets a player re-enter cashier
// mode halfway through an order.
void CashierUIManager::MenuSelectOptionsRefresh() {
    engine::SceneObject* panel = menuSelectPanel.Get();
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    if (!panel || !panel->IsActiveSelf() || !manager) return;
    for (const auto& parent : menuSelectTypePanelUIElementsListParents)
        if (engine::SceneObject* container = parent.Get())
            for (CashierMenuOption* option : container->FindAllInChildren<CashierMenuOption>(true))
                engine::DestroyNow(&option->Owner());
    // Usable products first, locked ones after, each group in catalogue order.
    std::vector<ProductData*> products;
    for (bool available : {true, false})
        for (ProductData* product : manager->ProductDatas())
            if (product && product->IsAvailable() == available) products.push_back(product);
    for (ProductData* product : products) {
        // A type with no container gets no button. A negative type turns into a huge index here
        // and is skipped the same way.
        const auto type = static_cast<std::size_t>(product->Type);
        engine::SceneObject* container = type < menuSelectTypePanelUIElementsListParents.size()
                                             ? menuSelectTypePanelUIElementsListParents[type].Get()
                                             : nullptr;
        if (!container) continue;
        engine::SceneObject* made = engine::Instantiate(cashierMenuOptionUIElementPrefab, container);
        CashierMenuOption* option = made ? made->Get<CashierMenuOption>() : nullptr;
        // The same prefab serves all the buttons, so the loop stops at the first failure instead
        // of logging it for each product.
        if (!option) {
            engine::Log::Error("\"" + cashierMenuOptionUIElementPrefab + "\" made no product button", Name());
            if (made) engine::DestroyNow(made);
            return;
        }
        made->SetName(product->DisplayName + " Button");
        option->Initialize(*product, iconOf ? iconOf(*product) : engine::ui::Sprite());
    }
}

void CashierUIManager::CashierMenuOptionSelected(ProductData& productData) {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    CustomerOrderData* order = manager ? manager->CurrentOrder() : nullptr;
    if (!order || _currentMenuSelectProductNo >= static_cast<int>(order->ProductDatas.size())) return;
    // Products must be picked in sequence: for an order of A, B and C, clicking B first gives the
    // warning and the index stays at 0. The match is by ID, not by object.
    const ProductData* expected = order->ProductDatas[static_cast<std::size_t>(_currentMenuSelectProductNo)];
    if (!expected || expected->ID != productData.ID) {
        ShowWarningInfo("Wrong product!");
        return;
    }
    // The mark goes on before the index moves on, since it belongs to the product just picked.
    if (CashierWorldUIManager* world = manager->WorldUIManager())
        world->MarkCustomersOrderProduct(_currentMenuSelectProductNo);
    ++_currentMenuSelectProductNo;
    if (_currentMenuSelectProductNo < static_cast<int>(order->ProductDatas.size())) {
        SetShown(backButtonObject, true);
        // Opens the type panel of the next product, so the player does not have to search for the
        // right group.
        const ProductData* next = order->ProductDatas[static_cast<std::size_t>(_currentMenuSelectProductNo)];
        ShowOnlyTypePanel(next ? static_cast<int>(next->Type) : -1);
        return;
    }
    SetShown(menuSelectPanel, false);
    // The order is on its way to the kitchen: declining now would leave it there unpaid.
    SetShown(declineOrderButton, false);
    manager->MenuOptionSelectingCompleted();
}

// Undoes the whole picking, not one step: after two of three picks the marks go and the index
// returns to 0, with the first product's type panel open again.
void CashierUIManager::OnClickCashierMenuOptionBack() {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    CustomerOrderData* order = manager ? manager->CurrentOrder() : nullptr;
    if (CashierWorldUIManager* world = manager ? manager->WorldUIManager() : nullptr)
        for (int i = _currentMenuSelectProductNo; i >= 0; --i) world->UnmarkCustomersOrderProduct(i);
    _currentMenuSelectProductNo = 0;
    SetShown(backButtonObject, false);
    if (order && !order->ProductDatas.empty() && order->ProductDatas.front())
        ShowOnlyTypePanel(static_cast<int>(order->ProductDatas.front()->Type));
}

// Shows the payment button over the customer. The world position goes through the camera to a
// viewport point and then to a position on the canvas.
void CashierUIManager::ShowPaymentPanel(Customer* currentCustomer) {
    SetShown(menuSelectPanel, false);
    SetShown(paymentPanel, true);
    engine::SceneObject* buttonObject = paymentButtonRectTransform.Get();
    engine::ui::RectTransform* rect = buttonObject ? buttonObject->Get<engine::ui::RectTransform>() : nullptr;
    engine::SceneObject* point = currentCustomer ? currentCustomer->PaymentExtendPoint() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::Canvas* canvas = nullptr;
    // Takes the nearest canvas on this object or above it, whose size sets the scale of the
    // button's position.
    for (engine::SceneObject* o = &Owner(); o && !canvas; o = o->Parent())
        canvas = o->Get<engine::ui::Canvas>();
    engine::ui::RectTransform* canvasRect =
        canvas ? canvas->Owner().Get<engine::ui::RectTransform>() : nullptr;
    // The panel is already visible at this point, so without a camera, a canvas or the button's
    // rectangle the button simply stays where it was.
    if (!rect || !camera || !canvasRect) return;
    // Uses the customer's own payment point if there is one, otherwise a spot 1.2 above the
    // customer's position.
    const engine::Vec3 at = point ? point->GetTransform().Position()
                            : currentCustomer
                                ? currentCustomer->GetTransform().Position() + engine::Vec3(0, 1.2f, 0)
                                : engine::Vec3(0);
    if (!currentCustomer) return;
    const engine::Vec2 size = canvasRect->Size();
    // The viewport point from a unit-sized screen.
    const engine::Vec3 viewport = camera->WorldToScreenPoint(at, 1, 1);
    engine::Vec2 position = ConversionExtensions::CalculateRectPositionByViewportPoint(viewport, size);
    // Kept on screen: a customer beside the view still gets a button that can be pressed.
    const engine::Vec2 half = size * 0.5f - engine::Vec2(120.0f, 80.0f);
    // Positions run from the canvas centre, so the limits are symmetric. On a 1920 by 1080 canvas
    // half is 840 by 460, and an x of 1000 becomes 840.
    position = glm::clamp(position, -half, half);
    rect->SetAnchoredPosition(position);
}

void CashierUIManager::OnClickContinueWithCheckout() {
    if (CashierGameplayManager* manager = _cashierGameplayManager.Get()) manager->ContinueWithCheckout();
}

void CashierUIManager::ShowCashCheckoutPanel() {
    SetShown(paymentPanel, false);
    SetShown(cashCheckoutPanel, true);
}

void CashierUIManager::ShowCardCheckoutPanel() {
    SetShown(paymentPanel, false);
    SetShown(cardCheckoutPanel, true);
}

// Closes both panels, so callers need not know which payment method was in use.
void CashierUIManager::HideCheckoutPanels() {
    SetShown(cashCheckoutPanel, false);
    SetShown(cardCheckoutPanel, false);
}

void CashierUIManager::OnClickDeclineOrderButton() {
    CashierGameplayManager* manager = _cashierGameplayManager.Get();
    if (!manager) return;
    // The customer has to be told before the next line makes the manager forget it.
    if (Customer* customer = manager->CurrentCustomer()) customer->LeaveFromCashierLineAfterOrderDecline();
    manager->SetCurrentCustomer(nullptr);
    SetShown(menuSelectPanel, false);
    // With the customer cleared this call returns at its first check, so nothing is sent to the
    // kitchen and no payment is asked for.
    manager->MenuOptionSelectingCompleted();
}

void CashierUIManager::OnClickLeaveButton() {
    if (CashierGameplayManager* manager = _cashierGameplayManager.Get()) manager->QuitFromCashierMode();
}

// The notice and the exit button are opposites: showing one hides the other.
void CashierUIManager::ChangeStatusOfNoMoreCustomerInfoObject(bool status) {
    SetShown(noMoreCustomerInfoObject, status);
    SetShown(exitButton, !status);
}

// Shows the text on a copy of the warning label, so several warnings can be up together and the
// original stays as the template. If there is no label, or the copy has no Text, the message goes
// to the log instead.
void CashierUIManager::ShowWarningInfo(const std::string& info) {
    engine::ui::Text* original = warningInfoText.Get();
    if (!original) {
        engine::Log::Warning(info, Name());
        return;
    }
    engine::SceneObject* copy = engine::Instantiate(original->Owner(), original->Owner().Parent());
    engine::ui::Text* text = copy ? copy->Get<engine::ui::Text>() : nullptr;
    if (!text) {
        if (copy) engine::DestroyNow(copy);
        engine::Log::Warning(info, Name());
        return;
    }
    if (auto* from = original->Owner().Get<engine::ui::RectTransform>())
        if (auto* to = copy->Get<engine::ui::RectTransform>())
            to->SetAnchoredPosition(from->AnchoredPosition());
    text->text = info;
    // The copy is switched on explicitly, so the template itself may be kept hidden.
    copy->SetActive(true);
    // Drops references to warnings that are already gone, which keeps the list from growing with
    // each new one.
    std::erase_if(_warnings, [](const engine::Ref<engine::SceneObject>& w) { return !w; });
    _warnings.emplace_back(copy);
    engine::Ref<engine::SceneObject> ref(copy);
    // The reference is passed as a parameter because the routine keeps its parameters across the
    // wait. A capture would belong to the temporary lambda object and be gone by the time the
    // routine resumes.
    StartRoutine([](engine::Ref<engine::SceneObject> shown) -> engine::Routine {
        co_await engine::Wait(kWarningSeconds);
        // The copy may have been destroyed during the wait, for instance together with the screen,
        // so it is looked up again.
        if (engine::SceneObject* o = shown.Get()) engine::Destroy(o);
    }(ref));
}

// Returns the texts oldest first, leaving out warnings that are destroyed or not active at the
// moment.
std::vector<std::string> CashierUIManager::ShownWarnings() const {
    std::vector<std::string> out;
    for (const auto& ref : _warnings)
        if (const engine::SceneObject* o = ref.Get())
            if (const engine::ui::Text* t = o->Get<engine::ui::Text>(); t && o->IsActive())
                out.push_back(t->text);
    return out;
}

}  // namespace game
