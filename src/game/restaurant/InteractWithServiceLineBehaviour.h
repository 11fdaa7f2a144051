#pragma once
#include "engine/core/Object.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class Customer;
class MoveToTargetPointBehaviour;

// Queueing for the tray after paying: as the cashier line behaviour, on the level's first service
// line. At the front it starts looking for the tray and a table ("InteractWithTableToEatBehaviour");
// it keeps its place until it takes the tray.
class InteractWithServiceLineBehaviour : public Behaviour {
public:
    InteractWithServiceLineBehaviour() { IsRepeatable = true; }

    void OnStart(const std::any& value) override;
    void OnRepeat(const std::any& value) override;
    void OnUpdate() override;

private:
    engine::Ref<Customer> _customer;
    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    bool _isStartedToMove = false;
};

}  // namespace game
