/*
 * Takes a customer through the cashier line over several updates: join the line, walk to the
 * assigned place, then end. The line is kept on the customer, while _isStartedToMove records
 * whether the walk for the current place has begun. Both OnStart and OnRepeat clear that flag, so
 * a restart asks the line for the place again and walks there.
 */
#include "game/restaurant/InteractWithCashierLineBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"

namespace game {

void InteractWithCashierLineBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    BehaviourManager* m = Manager();
    _customer = m ? dynamic_cast<Customer*>(m->GetCharacter()) : nullptr;
    if (Customer* customer = _customer.Get()) customer->SetCashierLine(journey::FirstCashierLine());
    if (!_moveToTargetPointBehaviour && m)
        _moveToTargetPointBehaviour =
            m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
    _isStartedToMove = false;
}

void InteractWithCashierLineBehaviour::OnRepeat(const std::any& /*value*/) {
    _isStartedToMove = false;
}

void InteractWithCashierLineBehaviour::OnUpdate() {
    Customer* customer = _customer.Get();
    BehaviourManager* m = Manager();
    CashierLine* line = customer ? customer->GetCashierLine() : nullptr;
    MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    if (!customer || !m || !line || !move) {
        // Nothing to queue at (no level in play yet, or a template without walking): look again.
        if (customer && !line) customer->SetCashierLine(journey::FirstCashierLine());
        return;
    }
    if (line->IsCharacterInLine(*customer)) {
        // Without the flag the walk would be started afresh on every update and its target asked
        // for each time.
        if (!_isStartedToMove) {
            m->StartABehaviour(*move, line->GetLinePointForCharacter(*customer));
            _isStartedToMove = true;
        }
        if (move->IsStillAwayFromTarget()) return;
        move->ResetVariables();
        // Customers behind the front just end here and wait at their place to be started again.
        if (line->IsFirstCharacterInLine(*customer) && line->handToCashier) line->handToCashier(*customer);
        KillSelf();
        return;
    }
    if (!line->IsHaveEmptySpace()) {
        // The line is asked again on each update, so wandering lasts until a place is free.
        m->StartABehaviour("RandomlyWalkAroundBehaviour");
        return;
    }
    // Only the place is taken now; the walk begins on the next update, once the customer is found
    // in the line.
    line->ACharacterAssignedToLine(*customer);
}

}  // namespace game
