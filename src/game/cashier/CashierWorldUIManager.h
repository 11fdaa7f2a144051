#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CashierGameplayManager;
class CustomerOrderData;

// One product line: name, icon and a tick. Used by the desk's order list, the kitchen's notices and
// the laptop's menu page.
class MenuOptionUIElement : public engine::Component {
public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::SceneObject> markIconObject;

    void Initialize(const std::string& name, const engine::ui::Sprite& icon);
    void Mark();
    void Unmark();
    bool IsMarked() const;
};

// The screens at the desk, seen whether or not the player stands there: idle picture, the order with
// a tick per picked product, the total, and the figures of the cash or card checkout.
class CashierWorldUIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> idlePanel;
    engine::Ref<engine::SceneObject> customersOrderPanel;
    std::vector<engine::Ref<MenuOptionUIElement>> customerOrderUIElements;
    engine::Ref<engine::SceneObject> paymentPanel;
    engine::Ref<engine::ui::Text> paymentText;
    engine::Ref<engine::SceneObject> cashCheckoutPanel;
    engine::Ref<engine::ui::Text> paidValueText;
    engine::Ref<engine::ui::Text> correctPaymentText;
    engine::Ref<engine::ui::Text> changeValueText;
    engine::Ref<engine::ui::Text> givingValueText;
    engine::Color givingValueCorrectColor{0.30f, 0.85f, 0.40f, 1.0f};
    engine::Color givingValueWrongColor{0.95f, 0.30f, 0.25f, 1.0f};
    engine::Ref<engine::SceneObject> cardCheckoutPanel;
    engine::Ref<engine::ui::Text> correctPaymentForCardText;

    void Initialize(CashierGameplayManager& manager);
    void ShowIdlePanel();
    void ShowCustomerOrderPanel(const CustomerOrderData& currentOrder,
                                const std::vector<engine::ui::Sprite>& icons);
    void ShowPaymentPanel(const CustomerOrderData& currentOrder);
    void MarkCustomersOrderProduct(int productNo);
    void UnmarkCustomersOrderProduct(int productNo);
    void ShowCashCheckoutPanel();
    void ShowCardCheckoutPanel();
    void HideCheckoutPanels();
    // `totalCents` is the change on the desk, counted in whole cents.
    void RefreshGivingValueOnCashCheckoutPanel(long long totalCents);
    bool IsGivingValueCorrect() const { return _givingCorrect; }

private:
    engine::Ref<CashierGameplayManager> _cashierGameplayManager;
    bool _givingCorrect = false;
};

}  // namespace game
