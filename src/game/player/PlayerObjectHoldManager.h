#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Player;
class HoldableObject;
class ObjectHoldPoint;

// The one object the player carries, on the hold point its ID names, and the drop.
class PlayerObjectHoldManager : public engine::Component {
public:
    HoldableObject* CurrentHoldingObject() const { return _currentHoldingObject.Get(); }
    const std::vector<engine::Ref<ObjectHoldPoint>>& HoldPoints() const { return _holdPoints; }

    // Takes the object in hand, dropping what was held. False, with an error naming the hold point ID,
    // when the player has no such point: then nothing changes hands.
    bool HoldTargetObject(HoldableObject& holdable);
    // A drop, carried out on the next per-frame step.
    void DropPerformed() { _isDropPerformed = true; }
    bool IsDropPerformed() const { return _isDropPerformed; }
    void ReleaseCurrentHoldingObject();
    ObjectHoldPoint* FindHoldPoint(const std::string& id) const;

    void OnFirstFrame() override;
    void Update() override;

private:
    void FindCollaborators();

    engine::Ref<Player> _player;
    std::vector<engine::Ref<ObjectHoldPoint>> _holdPoints;
    bool _holdPointsFound = false;
    engine::Ref<HoldableObject> _currentHoldingObject;
    bool _isHolding = false;  // notices a held object destroyed elsewhere
    bool _isDropPerformed = false;
};

}  // namespace game
