#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Outline;
}

namespace game {

class Character;

// Something the player can act on by looking at it and pressing interact. Its collider must sit on the
// same scene object: the aim ray does not look up to parents.
class InteractableObject : public engine::Component {
public:
    std::function<void(Character&)> OnInteracted;
    // 0 or less: interacts at once (tap); above 0: interact must be held this many seconds.
    float interactDelayDuration = -1.0f;
    engine::Ref<engine::Outline> outline;  // optional; on while targeted
    std::string displayName;

    float InteractDelayDuration() const { return interactDelayDuration; }
    const std::string& DisplayName() const { return displayName; }
    bool IsHoldToInteract() const { return interactDelayDuration > 0.0f; }

    virtual void Interacted(Character& character);
    void ShowOutline();
    void HideOutline();
    bool IsOutlineShown() const;
};

}  // namespace game
