#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/cashier/ExactAmount.h"
#include "game/core/InteractableObject.h"

namespace game {

class CardCheckoutManager;
class CashCheckoutManager;
class CashierUIManager;
class CashierWorldUIManager;
class Character;
class Customer;
class CustomerOrderData;
class ProductData;
class ServiceSpot;

// The exchange at the cashier desk: what the customer at the front orders and how much cash it hands
// over, cashier mode (the desk camera with the cashier screen, the player frozen), sending the order
// to the kitchen, asking for the money and settling money and experience once the checkout is done.
class CashierGameplayManager : public engine::Component {
public:
    engine::Ref<CashierWorldUIManager> worldUIManager;
    engine::Ref<CashierUIManager> uiManager;
    engine::Ref<engine::SceneObject> virtualCameraObject;
    engine::Ref<Character> player;
    engine::Ref<engine::SceneObject> exitPoint;
    std::pair<int, int> paymentValueExtraDollarRange{0, 25};
    std::pair<int, int> paymentValueExtraCentRange{0, 25};  // in 5-cent steps
    engine::Ref<CashCheckoutManager> cashCheckoutManager;
    engine::Ref<CardCheckoutManager> cardCheckoutManager;
    engine::Ref<ServiceSpot> serviceSpot;

    CashierWorldUIManager* WorldUIManager() const { return worldUIManager.Get(); }
    CashierUIManager* UIManager() const { return uiManager.Get(); }
    const std::vector<ProductData*>& ProductDatas() const { return _productDatas; }
    bool IsPaymentMethodCash() const { return _isPaymentMethodCash; }
    float PaidValue() const { return _paidValue; }
    const ExactAmount& ExactPaidValue() const { return _exactPaidValue; }
    Customer* CurrentCustomer() const { return _currentCustomer.Get(); }
    CustomerOrderData* CurrentOrder() const { return _currentOrder; }
    bool IsPlayerInCashierMode() const;
    // The order's price, exactly; zero without an order.
    ExactAmount ExactPrice() const;
    // What the customer is owed back: paid value minus price.
    ExactAmount ExactChangeDue() const;
    // True from the last product picked until the payment button shows.
    bool IsWaitingToPay() const { return _waitingToPay; }

    void SetCurrentCustomer(Customer* customer);
    // The customer is gone from the front without paying (sent away, removed): if it was being
    // served, the exchange ends and the desk goes idle. The order stays wherever it already got to.
    void ReleaseCustomer(const Customer& customer);
    void CreateNewOrder();
    void SwitchToCashierMode();
    void QuitFromCashierMode();
    void MenuOptionSelectingCompleted();
    void ContinueWithCheckout();
    void ContinueWithCashCheckout();
    void ContinueWithCardCheckout();
    void CompleteCheckout(float totalPaymentOnDesk);
    // The same, with the change on the desk counted exactly.
    void CompleteCheckout(const ExactAmount& totalPaymentOnDesk);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Routine AskForPayment();

    std::vector<ProductData*> _productDatas;
    std::vector<CustomerOrderData*> _orderDatas;
    bool _isPaymentMethodCash = true;
    float _paidValue = 0.0f;
    ExactAmount _exactPaidValue;
    engine::Ref<Customer> _currentCustomer;
    CustomerOrderData* _currentOrder = nullptr;
    bool _waitingToPay = false;
};

// The desk the player uses to step into cashier mode, with or without a customer waiting.
class CashierDesk : public InteractableObject {
public:
    engine::Ref<CashierGameplayManager> cashierGameplayManager;

    void Interacted(Character& character) override;
};

}  // namespace game
