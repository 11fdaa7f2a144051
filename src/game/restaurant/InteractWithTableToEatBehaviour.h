#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class Customer;
class MessageBubbleInfoLabel;
class MoveToTargetPointBehaviour;
class Table;

// At the front of the service line: take the first tray of its menu from the counter, find a table
// with a free seat (wandering with the no-seat bubble while there is none), sit, eat for the menu's
// time, leave the tray as trash in the seat and head out.
class InteractWithTableToEatBehaviour : public Behaviour {
public:
    Table* TargetTable() const { return _targetTable.Get(); }
    bool IsStartedToEat() const { return _isStartedToEat; }
    bool IsNoTableShown() const { return _noTableShown; }
    MessageBubbleInfoLabel* NoTableInfoLabel() const { return _noTableInfoLabel.Get(); }

    void OnStart(const std::any& value) override;
    void OnUpdate() override;
    void OnStop() override;
    void OnDestroy() override;

private:
    void TakeTray();
    void StartEating();
    void FinishEating();
    void ShowNoTable(bool shown);

    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    engine::Ref<Customer> _customer;
    engine::Ref<Table> _targetTable;
    bool _isStartedToEat = false;
    engine::Ref<MessageBubbleInfoLabel> _noTableInfoLabel;
    bool _noTableShown = false;
    float _eatingLeft = 0;
};

}  // namespace game
