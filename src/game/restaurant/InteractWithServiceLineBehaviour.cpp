/*
 * Takes a customer through the service line in the same steps as the cashier line: join, walk to
 * the assigned place, end. The difference is at the front, where the customer starts the table
 * behaviour itself instead of being handed over through a callback. OnStart and OnRepeat both
 * clear _isStartedToMove, so a restart walks to whatever place the line gives then.
 */
#include "game/restaurant/InteractWithServiceLineBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/JourneyLevel.h"
#include "game/restaurant/ServiceLine.h"

namespace game {

void InteractWithServiceLineBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    BehaviourManager* m = Manager();
    _customer = m ? dynamic_cast<Customer*>(m->GetCharacter()) : nullptr;
    if (Customer* customer = _customer.Get()) customer->SetServiceLine(journey::FirstServiceLine());
    if (!_moveToTargetPointBehaviour && m)
        _moveToTargetPointBehaviour =
            m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
    _isStartedToMove = false;
}

void InteractWithServiceLineBehaviour::OnRepeat(const std::any& /*value*/) {
    _isStartedToMove = false;
}

void InteractWithServiceLineBehaviour::OnUpdate() {
    Customer* customer = _customer.Get();
    BehaviourManager* m = Manager();
    ServiceLine* line = customer ? customer->GetServiceLine() : nullptr;
    MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    if (!customer || !m || !line || !move) {
        // The level may not have been in play at the start, so the line is looked up again on each
        // update until there is one.
        if (customer && !line) customer->SetServiceLine(journey::FirstServiceLine());
        return;
    }
    if (!line->IsCharacterInLine(*customer)) {
        if (!line->IsHaveEmptySpace())
            m->StartABehaviour("RandomlyWalkAroundBehaviour");
        else
            line->ACharacterAssignedToLine(*customer);
        // Joining and walking fall in separate updates: the place is asked for only once the line
        // reports the customer as in it.
        return;
    }
    if (!_isStartedToMove) {
        m->StartABehaviour(*move, line->GetLinePointForCharacter(*customer));
        _isStartedToMove = true;
    }
    if (move->IsStillAwayFromTarget()) return;
    move->ResetVariables();
    // Customers further back only end here and need a new start to move up. Nothing in this method
    // takes the customer out of the line.
    if (line->IsFirstCharacterInLine(*customer)) m->StartABehaviour("InteractWithTableToEatBehaviour");
    KillSelf();
}

}  // namespace game
