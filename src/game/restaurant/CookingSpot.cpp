/*
 * Remembers which character holds the spot: it is free while the reference is empty, and assigning
 * null releases it.
 */
#include "game/restaurant/CookingSpot.h"

#include "game/behaviours/Character.h"

namespace game {

bool CookingSpot::IsAvailable() const {
    return !_assignedCharacter;
}

Character* CookingSpot::AssignedCharacter() const {
    return _assignedCharacter.Get();
}

void CookingSpot::SetAssignedCharacter(Character* character) {
    _assignedCharacter = character;
}

}  // namespace game
