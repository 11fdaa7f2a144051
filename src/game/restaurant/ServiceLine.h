#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/restaurant/CharacterLine.h"

namespace game {

// The queue of paid customers waiting for their tray beside the service counter. Every change
// saves the service spot's waiting orders; when someone leaves, everyone still in it walks on
// ("InteractWithServiceLineBehaviour" is started again on each, front to back).
class ServiceLine : public CharacterLine {
public:
    // Saves the service spot; set by the spot when it is built, skipped without it.
    std::function<void()> saveServiceSpot;

    void ACharacterAssignedToLine(Character& character) override;
    void ACharacterLeavedFromLine(Character& character) override;
};

}  // namespace game
