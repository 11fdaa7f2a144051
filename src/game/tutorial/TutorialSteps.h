#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/tutorial/TutorialManager.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class CashierGameplayManager;
class InteractableObject;
class LaptopOrderManager;
class LaptopUIManager;
class LaptopProductShopUIManager;
class LaptopProductsUnlockUIManager;
class LaptopProductsUnlockUIElement;
class LaptopSideCategoryButton;
class PlayerInterarctionManager;
class PlayerObjectHoldManager;
class PlayerProductsPackManager;
class Table;

// Walk to a point: ends within `distance` (straight line, all three axes).
class TSMoveToTargetPoint : public TutorialStep {
public:
    engine::Ref<engine::SceneObject> playerTransform;
    engine::Ref<engine::SceneObject> targetPoint;
    float distance = 2.5f;

    const char* KindName() const override { return "TSMoveToTargetPoint"; }
    void OnUpdate() override;
};

// Use one object: enables it, ends once it is the player's last used object.
class TSInteractWithAnObject : public TutorialStep {
public:
    engine::Ref<PlayerInterarctionManager> playerInterarctionManager;
    engine::Ref<InteractableObject> interactableObject;

    const char* KindName() const override { return "TSInteractWithAnObject"; }
    void OnStart() override;
    void OnUpdate() override;
};

class TSInteractWithCashierDesk : public TutorialStep {
public:
    engine::Ref<CashierGameplayManager> cashierGameplayManager;

    const char* KindName() const override { return "TSInteractWithCashierDesk"; }
    void OnUpdate() override;
};

// Ends when a customer has ordered; keeps the laptop out of reach meanwhile.
class TSWaitForCustomer : public TutorialStep {
public:
    engine::Ref<CashierGameplayManager> cashierGameplayManager;
    engine::Ref<InteractableObject> laptopInteractable;

    const char* KindName() const override { return "TSWaitForCustomer"; }
    void OnUpdate() override;
};

// Ends at the desk with no order left: the checkout went through.
class TSCompleteCheckout : public TutorialStep {
public:
    engine::Ref<CashierGameplayManager> cashierGameplayManager;

    const char* KindName() const override { return "TSCompleteCheckout"; }
    void OnUpdate() override;
};

// Ends when the first seat of the table holds a customer or the trash one left. Without a table set,
// the level's first table in play (the one a customer takes first).
class TSWaitCustomerEat : public TutorialStep {
public:
    engine::Ref<Table> table;

    const char* KindName() const override { return "TSWaitCustomerEat"; }
    void OnUpdate() override;
};

class TSCollectTheTrash : public TutorialStep {
public:
    engine::Ref<PlayerObjectHoldManager> playerObjectHoldManager;

    const char* KindName() const override { return "TSCollectTheTrash"; }
    void OnUpdate() override;
};

// Ends once the player's hands are empty.
class TSGetRidOfFromTrash : public TutorialStep {
public:
    engine::Ref<PlayerObjectHoldManager> playerObjectHoldManager;

    const char* KindName() const override { return "TSGetRidOfFromTrash"; }
    void OnUpdate() override;
};

// Buy the packs of the products named (the first product row when none is named): every other row's
// add button is locked, the hand shows each add button and then the buy button. Ends once an order is
// pending.
class TSOrderNecessaryProducts : public TutorialStep {
public:
    engine::Ref<LaptopOrderManager> laptopOrderManager;
    engine::Ref<LaptopUIManager> laptopUIManager;
    engine::Ref<LaptopProductShopUIManager> productShopUIManager;
    std::vector<std::string> necessaryProducts;  // product IDs

    const char* KindName() const override { return "TSOrderNecessaryProducts"; }
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override {}

private:
    bool IsNecessary(int row, const std::string& productID) const;

    bool _isAddedToCart = false;
    bool _buttonsInteractables = false;
};

// Ends when no order is pending.
class TSWaitForDelivery : public TutorialStep {
public:
    engine::Ref<LaptopOrderManager> laptopOrderManager;

    const char* KindName() const override { return "TSWaitForDelivery"; }
    void OnUpdate() override;
};

class TSClaimThePackages : public TutorialStep {
public:
    engine::Ref<PlayerProductsPackManager> productsPackManager;

    const char* KindName() const override { return "TSClaimThePackages"; }
    void OnUpdate() override;
};

// Ends when the carried pack is empty.
class TSArrangeTheProducts : public TutorialStep {
public:
    engine::Ref<PlayerProductsPackManager> productsPackManager;

    const char* KindName() const override { return "TSArrangeTheProducts"; }
    void OnUpdate() override;
};

// Unlock a menu on the laptop's menu page: every other way through the shop is locked, and the money
// is topped up to cover the default unlock price. Ends when the first menu row's unlock button is gone.
class TSUnlockNewMenu : public TutorialStep {
public:
    static constexpr int kMenuSideButtonIndex = 1;
    static constexpr int kLeastMoney = 101;

    engine::Ref<LaptopUIManager> laptopUIManager;
    engine::Ref<LaptopProductShopUIManager> productShopUIManager;
    engine::Ref<LaptopProductsUnlockUIManager> productsUnlockUIManager;
    engine::Ref<LaptopSideCategoryButton> sideCategoryButton;

    const char* KindName() const override { return "TSUnlockNewMenu"; }
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<LaptopProductsUnlockUIElement> _productsUnlockUIElement;
    bool _buttonsInteractables = false;
};

// Ends when the price panel, after having been open, is closed (saved or cancelled).
class TSEditMenuPrice : public TutorialStep {
public:
    engine::Ref<engine::Component> priceSetUIManager;  // its object is the panel

    const char* KindName() const override { return "TSEditMenuPrice"; }
    void OnUpdate() override;

private:
    bool _isSetUIOpen = false;
};

// The last step: the main screen steps back and one button finishes the tutorial; its end gives back
// everything the earlier steps held.
class TSCompleteTutorial : public TutorialStep {
public:
    engine::Ref<engine::ui::Button> completeTutorialButton;
    engine::Ref<InteractableObject> laptopInteractable;
    engine::Ref<LaptopUIManager> laptopUIManager;
    engine::Ref<LaptopProductShopUIManager> productShopUIManager;
    engine::Ref<LaptopProductsUnlockUIManager> productsUnlockUIManager;

    const char* KindName() const override { return "TSCompleteTutorial"; }
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;
    void OnDestroy() override;

private:
    engine::ListenerId _clickListener = 0;
};

}  // namespace game
