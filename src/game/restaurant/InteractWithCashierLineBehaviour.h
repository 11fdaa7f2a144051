#pragma once
#include "engine/core/Object.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class Customer;
class MoveToTargetPointBehaviour;

// Queueing at the cashier: joins the level's first cashier line when it has room (wandering while it
// is full), walks to its place and stops there. At the front it is handed to the cashier. The line
// starts it again when someone ahead leaves, which re-targets the walk.
class InteractWithCashierLineBehaviour : public Behaviour {
public:
    InteractWithCashierLineBehaviour() { IsRepeatable = true; }

    bool IsStartedToMove() const { return _isStartedToMove; }

    void OnStart(const std::any& value) override;
    void OnRepeat(const std::any& value) override;
    void OnUpdate() override;

private:
    engine::Ref<Customer> _customer;
    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    bool _isStartedToMove = false;
};

}  // namespace game
