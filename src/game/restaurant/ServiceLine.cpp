/*
 * Adds a save to each join and leave of the base line. The base call comes first, so the members
 * sent walking again are those of the line as it stands after the departure.
 */
#include "game/restaurant/ServiceLine.h"

#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"

namespace game {

void ServiceLine::ACharacterAssignedToLine(Character& character) {
    CharacterLine::ACharacterAssignedToLine(character);
    if (saveServiceSpot) saveServiceSpot();
}

void ServiceLine::ACharacterLeavedFromLine(Character& character) {
    CharacterLine::ACharacterLeavedFromLine(character);
    for (Character* member : Members())
        if (BehaviourManager* manager = member->GetBehaviourManager())
            manager->StartABehaviour("InteractWithServiceLineBehaviour");
    if (saveServiceSpot) saveServiceSpot();
}

}  // namespace game
