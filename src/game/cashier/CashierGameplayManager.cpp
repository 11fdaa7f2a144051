/*
 * Runs one sale at a time, with _currentCustomer and _currentOrder as the state the cashier
 * screens work from. SetCurrentCustomer draws an order and a payment, and the menu screen calls
 * MenuOptionSelectingCompleted once the products are picked. That sends the order to the service
 * spot and starts AskForPayment, after which ContinueWithCheckout opens the cash or card panel.
 * CompleteCheckout settles the sale and clears both fields, while ReleaseCustomer ends it without
 * payment. Cashier mode is separate from the sale, so the player can leave the desk and come back
 * to the same order.
 */
#include "game/cashier/CashierGameplayManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/behaviours/Character.h"
#include "game/cashier/CashCheckoutManager.h"
#include "game/cashier/CashierUIManager.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/player/PlayerSpawnPlacer.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

AudioManager* Audio() {
    if (GameManager* manager = GameManager::ExistingInstance())
        if (AudioManager* audio = manager->audioManager.Get()) return audio;
    return engine::FindFirst<AudioManager>();
}

void ShowMessageBubbleStrip(bool shown) {
    if (UIManager* ui = UIManager::ExistingInstance())
        if (engine::SceneObject* strip = ui->MessageBubbleInfoLabelsScrollViewObject.Get())
            strip->SetActive(shown);
}

bool AnyShelfHolds(const ProductData& product) {
    LevelController* level = journey::Level();
    if (!level) return false;
    for (const auto& ref : level->ProductsShelves())
        if (const ProductsShelf* shelf = ref.Get(); shelf && shelf->IsHaveTargetProduct(product)) return true;
    return false;
}

// A null product makes the order fail the test, while an order with no products passes it.
bool AllOnShelves(const CustomerOrderData& order) {
    return std::all_of(order.ProductDatas.begin(), order.ProductDatas.end(),
                       [](const ProductData* p) { return p && AnyShelfHolds(*p); });
}

}  // namespace

// Copies the catalogue lists, so entries added to the catalogue later do not show up here.
// OnFirstFrame calls it again if no orders were found.
void CashierGameplayManager::OnCreate() {
    if (GlobalScriptableObjectsManager* catalogue = GlobalScriptableObjectsManager::Instance()) {
        _productDatas = catalogue->ProductDatas;
        _orderDatas = catalogue->CustomerOrderDatas;
    }
}

void CashierGameplayManager::OnFirstFrame() {
    // The catalogue may have woken after this manager.
    if (_orderDatas.empty()) OnCreate();
    if (CashierWorldUIManager* world = worldUIManager.Get()) world->Initialize(*this);
    if (CashierUIManager* ui = uiManager.Get()) {
        ui->Initialize(*this);
        ui->Owner().SetActive(false);
    }
    if (CashCheckoutManager* cash = cashCheckoutManager.Get()) cash->Initialize(*this);
    if (CardCheckoutManager* card = cardCheckoutManager.Get()) card->Initialize(*this);
}

// The desk camera's active state is the mode itself; there is no separate flag to keep in step
// with it.
bool CashierGameplayManager::IsPlayerInCashierMode() const {
    const engine::SceneObject* camera = virtualCameraObject.Get();
    return camera && camera->IsActive();
}

ExactAmount CashierGameplayManager::ExactPrice() const {
    return _currentOrder ? ExactPaymentValue(*_currentOrder) : ExactAmount();
}

// The paid value outlives the order, so without an order this returns the last amount paid. Check
// CurrentOrder before relying on it, as the cash checkout does.
ExactAmount CashierGameplayManager::ExactChangeDue() const {
    return _exactPaidValue - ExactPrice();
}

// Passing null clears the customer but keeps the current order. A customer that arrives without
// OrderData gets a newly drawn one.
void CashierGameplayManager::SetCurrentCustomer(Customer* customer) {
    _currentCustomer = customer;
    if (!customer) return;
    if (!_currentOrder || !customer->OrderData) CreateNewOrder();
    // The player is already at the desk, so entering the mode again serves to show the screen and
    // rebuild its product buttons.
    if (IsPlayerInCashierMode()) SwitchToCashierMode();
}

// Does nothing unless this customer is the one being served, so others in the line can leave
// without disturbing the sale.
void CashierGameplayManager::ReleaseCustomer(const Customer& customer) {
    if (!_currentCustomer.Is(&customer)) return;
    _currentCustomer = nullptr;
    _currentOrder = nullptr;
    _waitingToPay = false;
    if (CashierUIManager* ui = uiManager.Get()) {
        ui->HideCheckoutPanels();
        if (engine::SceneObject* panel = ui->menuSelectPanel.Get()) panel->SetActive(false);
        if (engine::SceneObject* panel = ui->paymentPanel.Get()) panel->SetActive(false);
    }
    if (CashCheckoutManager* cash = cashCheckoutManager.Get()) cash->ResetAllMoneys();
    if (CardCheckoutManager* card = cardCheckoutManager.Get()) card->ResetInput();
    if (CashierWorldUIManager* world = worldUIManager.Get()) world->ShowIdlePanel();
}

// Picks at random among unlocked orders whose products are all on shelves. If there are none, it
// takes up to three unlocked orders in catalogue order once the tutorial is completed; before that
// it takes the first order, without checking its lock. With no choice at all it logs an error and
// leaves the current state as it was.
void CashierGameplayManager::CreateNewOrder() {
    std::vector<CustomerOrderData*> choices;
    for (CustomerOrderData* order : _orderDatas)
        if (order && order->IsUnlocked() && AllOnShelves(*order)) choices.push_back(order);
    if (choices.empty()) {
        if (DataManager::IsTutorialCompleted()) {
            for (CustomerOrderData* order : _orderDatas) {
                if (choices.size() >= 3) break;
                if (order && order->IsUnlocked()) choices.push_back(order);
            }
        } else if (!_orderDatas.empty() && _orderDatas.front()) {
            choices.push_back(_orderDatas.front());
        }
    }
    if (choices.empty()) {
        engine::Log::Error("No menu to order: none is unlocked", Name());
        return;
    }
    _currentOrder =
        choices[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
    _waitingToPay = false;
    if (Customer* customer = _currentCustomer.Get()) customer->OrderData = _currentOrder;
    _isPaymentMethodCash = engine::Random::Range(0, 2) == 0;
    // Each upper end gets 1 added because the integer draw excludes it. The max keeps a reversed
    // pair usable: {10, 5} gives 10.
    const auto [centLow, centHigh] = paymentValueExtraCentRange;
    const auto [dollarLow, dollarHigh] = paymentValueExtraDollarRange;
    const int nickels = engine::Random::Range(centLow, std::max(centLow, centHigh) + 1);
    const int dollars = engine::Random::Range(dollarLow, std::max(dollarLow, dollarHigh) + 1);
    // The change due is exactly what is added here. With a price of 8.50, 7 nickels and 12 dollars
    // the customer pays 20.85 and is owed 12.35. A card sale draws these values too, but
    // CompleteCheckout then uses the price instead.
    _exactPaidValue =
        ExactPrice() + ExactAmount::FromCents(5LL * nickels) + ExactAmount::FromCents(100LL * dollars);
    _paidValue = _exactPaidValue.ToFloat();

    if (CashierWorldUIManager* world = worldUIManager.Get()) {
        std::vector<engine::ui::Sprite> icons;
        CashierUIManager* ui = uiManager.Get();
        // A product without an icon still gets an empty sprite, so icons and products keep the
        // same indexes.
        for (const ProductData* product : _currentOrder->ProductDatas)
            icons.push_back(ui && ui->iconOf && product ? ui->iconOf(*product) : engine::ui::Sprite());
        world->ShowCustomerOrderPanel(*_currentOrder, icons);
    }
    if (CashierUIManager* ui = uiManager.Get()) ui->ShowMenuSelectPanel();
}

// Can be called again while the mode is on. The refresh rebuilds the buttons, so products unlocked
// since the last visit become usable.
void CashierGameplayManager::SwitchToCashierMode() {
    ShowMessageBubbleStrip(false);
    if (engine::SceneObject* camera = virtualCameraObject.Get()) camera->SetActive(true);
    if (Character* body = player.Get()) body->SetIsCanMove(false);
    if (CashierUIManager* ui = uiManager.Get()) {
        ui->Owner().SetActive(true);
        ui->MenuSelectOptionsRefresh();
    }
}

// The player is moved to the exit point before the camera is switched off and movement is given
// back. Without an exit point the player stays put. The customer and the order are not touched.
void CashierGameplayManager::QuitFromCashierMode() {
    ShowMessageBubbleStrip(true);
    if (Character* body = player.Get()) {
        if (const engine::SceneObject* exit = exitPoint.Get()) {
            PlayerSpawnPlacer::PlaceAt(body->Owner(), exit->GetTransform().Position());
            body->GetTransform().SetRotation(exit->GetTransform().Rotation());
        }
    }
    if (engine::SceneObject* camera = virtualCameraObject.Get()) camera->SetActive(false);
    if (Character* body = player.Get()) body->SetIsCanMove(true);
    if (CashierUIManager* ui = uiManager.Get()) ui->Owner().SetActive(false);
}

// Returns at once without a customer or an order. A missing service spot is logged, but the
// payment still goes ahead.
void CashierGameplayManager::MenuOptionSelectingCompleted() {
    if (!_currentCustomer || !_currentOrder) return;
    if (ServiceSpot* spot = serviceSpot.Get())
        spot->AddNewOrder(*_currentOrder);
    else
        engine::Log::Error("No service spot: the order does not reach the kitchen", Name());
    _waitingToPay = true;
    StartRoutine(AskForPayment());
}

engine::Routine CashierGameplayManager::AskForPayment() {
    co_await engine::Wait(0.5f);
    _waitingToPay = false;
    // Read again after the wait, because the customer may have been released in the meantime; with
    // none at the desk the routine ends here.
    Customer* customer = _currentCustomer.Get();
    if (!customer || !_currentOrder) co_return;
    if (CashierWorldUIManager* world = worldUIManager.Get()) world->ShowPaymentPanel(*_currentOrder);
    if (CashierUIManager* ui = uiManager.Get()) ui->ShowPaymentPanel(customer);
    customer->DoPayment(_isPaymentMethodCash);
}

void CashierGameplayManager::ContinueWithCheckout() {
    if (Customer* customer = _currentCustomer.Get()) customer->FinishPayment();
    if (_isPaymentMethodCash)
        ContinueWithCashCheckout();
    else
        ContinueWithCardCheckout();
}

void CashierGameplayManager::ContinueWithCashCheckout() {
    if (CashierUIManager* ui = uiManager.Get()) ui->ShowCashCheckoutPanel();
    if (CashierWorldUIManager* world = worldUIManager.Get()) world->ShowCashCheckoutPanel();
}

void CashierGameplayManager::ContinueWithCardCheckout() {
    if (CashierUIManager* ui = uiManager.Get()) ui->ShowCardCheckoutPanel();
    if (CashierWorldUIManager* world = worldUIManager.Get()) world->ShowCardCheckoutPanel();
}

void CashierGameplayManager::CompleteCheckout(float totalPaymentOnDesk) {
    CompleteCheckout(ExactAmount::FromFloat(totalPaymentOnDesk));
}

// New balance = balance + received - change on the desk, never below zero. With 100 in hand, a
// price of 8.50, 20.85 paid and 12.35 returned, the result is 108.50; returning 13.35 leaves
// 107.50. For a card, received is the price and the change is zero.
void CashierGameplayManager::CompleteCheckout(const ExactAmount& totalPaymentOnDesk) {
    if (AudioManager* audio = Audio()) audio->PlayCheckoutAudio();
    if (_currentOrder) {
        const ExactAmount received = _isPaymentMethodCash ? _exactPaidValue : ExactPrice();
        ExactAmount money = ExactAmount::FromFloat(DataManager::Currency()) + received - totalPaymentOnDesk;
        if (money.IsNegative()) money = ExactAmount();
        DataManager::SetCurrency(money.ToFloat());
        DataManager::SetCurrentLevelExp(DataManager::CurrentLevelExp() + _currentOrder->LevelExpGain);
    }
    if (Customer* customer = _currentCustomer.Get()) customer->MoveToServicePoint();
    // Both must be cleared: a leftover order could be kept for the next customer, since
    // SetCurrentCustomer draws a new one if there is none or the customer has no OrderData.
    _currentCustomer = nullptr;
    _currentOrder = nullptr;
    if (CashierUIManager* ui = uiManager.Get()) ui->HideCheckoutPanels();
    if (CashierWorldUIManager* world = worldUIManager.Get()) {
        world->HideCheckoutPanels();
        world->ShowIdlePanel();
    }
}

void CashierDesk::Interacted(Character& character) {
    InteractableObject::Interacted(character);
    if (CashierGameplayManager* manager = cashierGameplayManager.Get()) manager->SwitchToCashierMode();
}

}  // namespace game
