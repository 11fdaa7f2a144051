/*
 * Supplies the base class with the menu record's unlock event and state; without a record, null
 * and locked.
 */
#include "game/furniture/CustomerOrderReleatedObject.h"

#include "game/core/CustomerOrderData.h"

namespace game {

engine::Event<bool>* CustomerOrderReleatedObject::RecordEvent() const {
    return orderData ? &orderData->OnUnlockedStatusChanged : nullptr;
}

bool CustomerOrderReleatedObject::RecordIsUnlocked() const {
    return orderData && orderData->IsUnlocked();
}

}  // namespace game
