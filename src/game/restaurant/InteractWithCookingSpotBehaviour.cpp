/*
 * Takes a kitchen worker through one order at a time, with the held spot and the two _isStarted
 * flags as its state. OnUpdate moves on by at most one stage: hold a free cooking spot, claim an
 * order, walk to the spot, wait for the products and take them, then cook. Workers share the
 * service spot's active orders and learn of each other's claims through the characters assigned to
 * the cooking spots. When the time is up the order is passed to the carrying behaviour, and OnStop
 * gives the spot back, so the next start begins by choosing one again.
 */
#include "game/restaurant/InteractWithCookingSpotBehaviour.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/cashier/CashierWorldUIManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/LevelController.h"
#include "game/core/ProductData.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/CookingSpot.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/MessageBubbleInfoLabel.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/ui/UIManager.h"

namespace game {

const char* KitchenWorkerStateName(KitchenWorkerState state) {
    switch (state) {
        case KitchenWorkerState::NoSpot:
            return "NoSpot";
        case KitchenWorkerState::WaitingForOrder:
            return "WaitingForOrder";
        case KitchenWorkerState::WalkingToSpot:
            return "WalkingToSpot";
        case KitchenWorkerState::MissingProducts:
            return "MissingProducts";
        case KitchenWorkerState::Cooking:
            return "Cooking";
        case KitchenWorkerState::Carrying:
            return "Carrying";
    }
    return "?";
}

namespace {

// Returns the first shelf in the level's order that holds the product, or null. The check and the
// taking both use it, so they follow the same rule.
ProductsShelf* ShelfHolding(const ProductData& product) {
    LevelController* level = journey::Level();
    if (!level) return nullptr;
    for (const auto& ref : level->ProductsShelves())
        if (ProductsShelf* shelf = ref.Get(); shelf && shelf->IsHaveTargetProduct(product)) return shelf;
    return nullptr;
}

// The main screen's kitchen bubble, shown while a worker misses products.
void ChangeKitchenInfoLabel(bool shown) {
    UIManager* ui = UIManager::ExistingInstance();
    MessageBubbleInfoLabel* label = ui ? ui->kitchenInfoLabel.Get() : nullptr;
    if (!label) return;
    if (shown)
        label->Show();
    else
        label->Hide();
}

}  // namespace

void InteractWithCookingSpotBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    if (_prepared) return;
    BehaviourManager* m = Manager();
    LevelController* level = journey::Level();
    if (!m || !level) return;  // tried again on the next start
    // Set only once the manager and the level are both there. From then on later starts skip the
    // lookups and reuse the service spot, the walk and the copied list of cooking spots.
    _prepared = true;
    _moveToTargetPointBehaviour = m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
    if (!level->ServiceSpots().empty()) _serviceSpot = level->ServiceSpots().front();
    _cookingSpots = level->CookingSpots();
}

void InteractWithCookingSpotBehaviour::SetNotice(engine::Ref<engine::SceneObject>& notice, bool shown) {
    // Callers repeat the same request on many updates, so the object is touched only when its
    // state really changes.
    if (engine::SceneObject* o = notice.Get(); o && o->IsActiveSelf() != shown) o->SetActive(shown);
}

void InteractWithCookingSpotBehaviour::OnUpdate() {
    BehaviourManager* m = Manager();
    ServiceSpot* serviceSpot = _serviceSpot.Get();
    MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    if (!m || !serviceSpot || !move) return;
    // Tested first because a cooking worker has already arrived and its order has left the active
    // list; the steps below would look for that order again.
    if (_isStartedToCooking) {
        UpdateCooking();
        return;
    }
    CookingSpot* spot = _targetCookingSpot.Get();
    if (!spot) {
        for (const auto& ref : _cookingSpots)
            if (CookingSpot* candidate = ref.Get(); candidate && candidate->IsAvailable()) {
                // The assignment is also how the other workers' UnclaimedOrder reaches this worker
                // and sees what it has claimed.
                candidate->SetAssignedCharacter(m->GetCharacter());
                _targetCookingSpot = candidate;
                return;
            }
        return;
    }
    if (!_isStartedToMovement) {
        // The order and _isStartedToMovement together form the claim that other workers see. It is
        // made before the walk, so two workers do not set out for the same order.
        if (CustomerOrderData* order = UnclaimedOrder()) {
            _currentOrder = order;
            m->StartABehaviour(*move, spot->InteractPoint());
            _isStartedToMovement = true;
            SetNotice(waitingNewForCustomerOrderInfoLabelObject, false);
        } else {
            m->StartABehaviour("RandomlyWalkAroundBehaviour", spot->InteractPoint());
            SetNotice(waitingNewForCustomerOrderInfoLabelObject, true);
        }
        return;
    }
    if (move->IsStillAwayFromTarget()) return;
    // Reached on every update after arrival, until the products are there or the order is gone.
    CheckProductsAndCook();
}

CustomerOrderData* InteractWithCookingSpotBehaviour::UnclaimedOrder() const {
    ServiceSpot* serviceSpot = _serviceSpot.Get();
    if (!serviceSpot || !serviceSpot->IsHaveActiveOrder()) return nullptr;
    // Another worker walking to its stove with an order has claimed one occurrence of that menu; two
    // workers taking the same order would cook it twice.
    std::vector<const CustomerOrderData*> claimed;
    for (const auto& ref : _cookingSpots) {
        const CookingSpot* spot = ref.Get();
        Character* other = spot ? spot->AssignedCharacter() : nullptr;
        BehaviourManager* m = other ? other->GetBehaviourManager() : nullptr;
        const auto* behaviour =
            m ? m->GetABehaviour<InteractWithCookingSpotBehaviour>("InteractWithCookingSpotBehaviour")
              : nullptr;
        // A claim counts only from the start of the walk to the start of cooking. After that the
        // order is no longer in the active list, and counting it would hide another order for the
        // same menu.
        if (behaviour && behaviour != this && behaviour->_isStartedToMovement &&
            !behaviour->_isStartedToCooking && behaviour->_currentOrder)
            claimed.push_back(behaviour->_currentOrder);
    }
    for (CustomerOrderData* order : serviceSpot->ActiveOrders()) {
        const auto it = std::find(claimed.begin(), claimed.end(), order);
        if (it == claimed.end()) return order;  // the oldest nobody is on
        // Each claim cancels one occurrence, as the same menu can be listed more than once. With
        // orders A, A, B and one claim on A, the first A is skipped and the second is returned;
        // with two claims on A the result is B.
        claimed.erase(it);
    }
    return nullptr;
}

void InteractWithCookingSpotBehaviour::CheckProductsAndCook() {
    ServiceSpot* serviceSpot = _serviceSpot.Get();
    if (!_currentOrder || !serviceSpot) return;
    const auto& active = serviceSpot->ActiveOrders();
    if (std::find(active.begin(), active.end(), _currentOrder) == active.end()) {
        // Gone from the counter's list (cooked by someone else): back to waiting for the next one.
        _currentOrder = nullptr;
        _isStartedToMovement = false;
        HideProductLines();
        SetNotice(needsNecessaryProductsInfoLabelObject, false);
        return;
    }
    // Both the list and the lines are built anew on each check, so a product that has been
    // restocked drops out of the notice.
    _missing.clear();
    HideProductLines();
    const auto& products = _currentOrder->ProductDatas;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const ProductData* product = products[i];
        // An empty entry in the menu is passed over here and when taking products, so it does not
        // hold up the cooking.
        if (!product || ShelfHolding(*product)) continue;
        _missing.push_back(product);
        // Line i stands for the menu's product i, so a line shows the product it is about.
        if (i < necessaryProductUIElements.size())
            if (MenuOptionUIElement* line = necessaryProductUIElements[i].Get())
                line->Initialize(product->DisplayName, iconOf ? iconOf(*product) : engine::ui::Sprite());
    }
    if (!_missing.empty()) {
        // Nothing is taken until everything is there; the check runs again every frame.
        ChangeKitchenInfoLabel(true);
        SetNotice(needsNecessaryProductsInfoLabelObject, true);
        return;
    }
    // Only the list entry may go here: _currentOrder is read below and later handed to the
    // carrying behaviour, so the order object must outlive its removal.
    serviceSpot->RemoveOrder(*_currentOrder);
    // One shelf item per product of the menu, also for a product named twice, each from a shelf
    // that still holds it at that moment.
    for (const ProductData* product : _currentOrder->ProductDatas)
        if (ProductsShelf* shelf = product ? ShelfHolding(*product) : nullptr)
            shelf->RemoveAProduct(product->Type, true);
    _isStartedToCooking = true;
    _cookingLeft = _currentOrder->CookingDuration;
    if (AnimatorHandler* handler = Manager()->CharacterAnimatorHandler())
        handler->SetBooleanVariable("IsCooking", true);
    ChangeKitchenInfoLabel(false);
    SetNotice(needsNecessaryProductsInfoLabelObject, false);
}

void InteractWithCookingSpotBehaviour::HideProductLines() {
    for (const auto& ref : necessaryProductUIElements)
        if (MenuOptionUIElement* line = ref.Get(); line && line->Owner().IsActiveSelf())
            line->Owner().SetActive(false);
}

void InteractWithCookingSpotBehaviour::UpdateCooking() {
    // The update that uses up the time still returns, and the next one finishes. A duration of
    // zero therefore ends on the first call.
    if (_cookingLeft > 0) {
        _cookingLeft -= engine::Time::DeltaTime();
        return;
    }
    BehaviourManager* m = Manager();
    if (AnimatorHandler* handler = m->CharacterAnimatorHandler())
        handler->SetBooleanVariable("IsCooking", false);
    // Copied before KillSelf, because OnStop clears _currentOrder.
    CustomerOrderData* order = _currentOrder;
    ServiceSpot* serviceSpot = _serviceSpot.Get();
    KillSelf();
    // The receiver unpacks the list by exact type and position: first a CustomerOrderData*, then a
    // ServiceSpot*. A const pointer or another order would not be recognised.
    m->StartABehaviour("InteractWithServiceSpotBehaviour", std::vector<std::any>{order, serviceSpot});
}

void InteractWithCookingSpotBehaviour::OnStop() {
    Behaviour::OnStop();
    // Covers a stop in the middle of cooking, which would leave the animation running. It has to
    // come before the flag is cleared below.
    if (_isStartedToCooking)
        if (AnimatorHandler* handler = Manager() ? Manager()->CharacterAnimatorHandler() : nullptr)
            handler->SetBooleanVariable("IsCooking", false);
    _currentOrder = nullptr;
    // The spot is given back on each stop, also after a finished dish, so others can take it while
    // this worker carries the tray.
    if (CookingSpot* spot = _targetCookingSpot.Get()) spot->SetAssignedCharacter(nullptr);
    _targetCookingSpot.Reset();
    _isStartedToMovement = false;
    _isStartedToCooking = false;
    _missing.clear();
    SetNotice(needsNecessaryProductsInfoLabelObject, false);
}

}  // namespace game
