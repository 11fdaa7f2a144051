#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CashierGameplayManager;
class Customer;
class ProductData;

// One product button of the cashier screen.
class CashierMenuOption : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::SceneObject> lockedGroup;

    ProductData* Product() const { return _productData; }
    bool IsLocked() const { return _locked; }
    void Initialize(ProductData& productData, const engine::ui::Sprite& icon);
    void OnClickButton();

private:
    ProductData* _productData = nullptr;
    bool _locked = false;
};

// The on-screen cashier controls, shown only in cashier mode: the product panels one type at a time,
// the payment button over the customer, the cash and card checkout panels, leave and decline, and
// short warnings.
class CashierUIManager : public engine::Component {
public:
    static constexpr float kWarningSeconds = 5.0f;

    engine::Ref<engine::SceneObject> menuSelectPanel;
    // Indexed by the ProductTypes value.
    std::vector<engine::Ref<engine::SceneObject>> menuSelectTypePanels;
    std::vector<engine::Ref<engine::SceneObject>> menuSelectTypePanelUIElementsListParents;
    std::string cashierMenuOptionUIElementPrefab;  // template of a CashierMenuOption
    engine::Ref<engine::SceneObject> backButtonObject;
    engine::Ref<engine::SceneObject> paymentPanel;
    engine::Ref<engine::SceneObject> paymentButtonRectTransform;
    engine::Ref<engine::SceneObject> cashCheckoutPanel;
    engine::Ref<engine::SceneObject> cardCheckoutPanel;
    engine::Ref<engine::ui::Text> warningInfoText;  // made by a template: each warning is a copy
    engine::Ref<engine::SceneObject> noMoreCustomerInfoObject;
    engine::Ref<engine::SceneObject> exitButton;
    engine::Ref<engine::SceneObject> declineOrderButton;
    // The picture of a product; content knows the art.
    std::function<engine::ui::Sprite(const ProductData&)> iconOf;

    void Initialize(CashierGameplayManager& manager);
    void ShowMenuSelectPanel();
    void MenuSelectOptionsRefresh();
    void CashierMenuOptionSelected(ProductData& productData);
    void ShowPaymentPanel(Customer* currentCustomer);
    void ShowCashCheckoutPanel();
    void ShowCardCheckoutPanel();
    void HideCheckoutPanels();
    void ShowWarningInfo(const std::string& info);
    void ChangeStatusOfNoMoreCustomerInfoObject(bool status);

    void OnClickLeaveButton();
    void OnClickCashierMenuOptionBack();
    void OnClickContinueWithCheckout();
    void OnClickDeclineOrderButton();

    int CurrentMenuSelectProductNo() const { return _currentMenuSelectProductNo; }
    // The warnings on screen now, oldest first.
    std::vector<std::string> ShownWarnings() const;
    CashierGameplayManager* GameplayManager() const { return _cashierGameplayManager.Get(); }

private:
    void ShowOnlyTypePanel(int type);

    engine::Ref<CashierGameplayManager> _cashierGameplayManager;
    int _currentMenuSelectProductNo = 0;
    std::vector<engine::Ref<engine::SceneObject>> _warnings;
};

}  // namespace game
