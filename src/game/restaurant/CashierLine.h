#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/restaurant/CharacterLine.h"

namespace game {

// The queue at the cashier desk. When someone leaves, everyone still in it walks on to their new
// place ("InteractWithCashierLineBehaviour" is started again on each, front to back).
class CashierLine : public CharacterLine {
public:
    // The cashier's side of the line: whether the player is at the desk, and the desk screen's
    // no-more-customer notice. Set by the cashier when it is built; without it both are skipped.
    std::function<bool()> isPlayerInCashierMode;
    std::function<void(bool)> changeStatusOfNoMoreCustomerInfoObject;
    // The cashier's SetCurrentCustomer, for the customer that reached the front; and the release of a
    // customer that is sent away while it may be the current one. Skipped while unset.
    std::function<void(Character&)> handToCashier;
    std::function<void(Character&)> releaseFromCashier;

    void ACharacterAssignedToLine(Character& character) override;
    void ACharacterLeavedFromLine(Character& character) override;
};

}  // namespace game
