/*
 * Adds the cashier's side to the plain queue: whoever stays is sent walking again when someone
 * leaves, and the no-more-customer notice follows the line. The base class changes the order
 * first, and the additions work on the result.
 */
#include "game/restaurant/CashierLine.h"

#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"

namespace game {

void CashierLine::ACharacterAssignedToLine(Character& character) {
    CharacterLine::ACharacterAssignedToLine(character);
    if (changeStatusOfNoMoreCustomerInfoObject) changeStatusOfNoMoreCustomerInfoObject(false);
}

// The base call must come first: the leaver is then no longer among Members() and is not sent back
// to the line, and the emptiness test below sees the new count. Members() returns a copy, so a
// behaviour that changes the line cannot upset the loop.
void CashierLine::ACharacterLeavedFromLine(Character& character) {
    CharacterLine::ACharacterLeavedFromLine(character);
    for (Character* member : Members())
        if (BehaviourManager* manager = member->GetBehaviourManager())
            manager->StartABehaviour("InteractWithCashierLineBehaviour");
    if (changeStatusOfNoMoreCustomerInfoObject) {
        const bool atDesk = isPlayerInCashierMode && isPlayerInCashierMode();
        changeStatusOfNoMoreCustomerInfoObject(atDesk && _charactersAssignedToLine.empty());
    }
}

}  // namespace game
