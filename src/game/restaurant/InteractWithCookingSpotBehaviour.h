#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTypes.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class CookingSpot;
class CustomerOrderData;
class MenuOptionUIElement;
class MoveToTargetPointBehaviour;
class ProductData;
class ServiceSpot;

// What a kitchen worker is doing, as the dump shows it.
enum class KitchenWorkerState { NoSpot, WaitingForOrder, WalkingToSpot, MissingProducts, Cooking, Carrying };
const char* KitchenWorkerStateName(KitchenWorkerState state);

// The kitchen worker's main loop: hold a cooking spot, wait (wandering) for an order, walk to the
// spot, check that every product of the menu lies on some shelf, take them off the shelves, cook for
// the menu's time, then hand over to "InteractWithServiceSpotBehaviour" with the order and the spot.
class InteractWithCookingSpotBehaviour : public Behaviour {
public:
    // Template configuration: the notices over the worker's head.
    engine::Ref<engine::SceneObject> waitingNewForCustomerOrderInfoLabelObject;
    engine::Ref<engine::SceneObject> needsNecessaryProductsInfoLabelObject;
    // The product lines of the missing-products notice, as many as the longest menu has products.
    std::vector<engine::Ref<MenuOptionUIElement>> necessaryProductUIElements;
    // The picture of a product on those lines.
    std::function<engine::ui::Sprite(const ProductData&)> iconOf;

    CookingSpot* TargetCookingSpot() const { return _targetCookingSpot.Get(); }
    const CustomerOrderData* CurrentOrder() const { return _currentOrder; }
    const std::vector<const ProductData*>& MissingProducts() const { return _missing; }
    bool IsCooking() const { return _isStartedToCooking; }
    bool IsStartedToMovement() const { return _isStartedToMovement; }

    void OnStart(const std::any& value) override;
    void OnUpdate() override;
    void OnStop() override;

private:
    // The oldest active order that no other worker is already walking to cook.
    CustomerOrderData* UnclaimedOrder() const;
    void CheckProductsAndCook();
    void UpdateCooking();
    void HideProductLines();
    void SetNotice(engine::Ref<engine::SceneObject>& notice, bool shown);

    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    engine::Ref<ServiceSpot> _serviceSpot;
    std::vector<engine::Ref<CookingSpot>> _cookingSpots;
    engine::Ref<CookingSpot> _targetCookingSpot;
    CustomerOrderData* _currentOrder = nullptr;
    bool _isStartedToMovement = false;
    bool _isStartedToCooking = false;
    bool _prepared = false;
    float _cookingLeft = 0;
    std::vector<const ProductData*> _missing;
};

}  // namespace game
