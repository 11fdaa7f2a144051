#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class Character;

// A stove in the kitchen: one worker at a time cooks there, standing at its interact point.
class CookingSpot : public engine::Component {
public:
    engine::Ref<engine::SceneObject> interactPoint;

    engine::SceneObject* InteractPoint() const { return interactPoint.Get(); }
    bool IsAvailable() const;
    Character* AssignedCharacter() const;
    void SetAssignedCharacter(Character* character);

private:
    engine::Ref<Character> _assignedCharacter;
};

}  // namespace game
