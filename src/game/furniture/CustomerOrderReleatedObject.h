#pragma once
#include "game/furniture/UnlockLinkedObject.h"

namespace game {

class CustomerOrderData;

// Follows a menu (CustomerOrderData). No manager wakes these: one takes part only when it is
// switched on at start.
class CustomerOrderReleatedObject : public UnlockLinkedObject {
public:
    CustomerOrderData* orderData = nullptr;

protected:
    engine::Event<bool>* RecordEvent() const override;
    bool RecordIsUnlocked() const override;
};

}  // namespace game
