#pragma once
#include "engine/core/Object.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class MoveToTargetPointBehaviour;

// Walking out to one of the level's leave points, drawn anew at every start, where the customer is
// removed. A way out that stays blocked removes it after 8 seconds of walking.
class LeaveFromBuildingBehaviour : public Behaviour {
public:
    static constexpr float kGiveUpSeconds = 8.0f;
    static constexpr float kExitStoppingDistanceFactor = 4.0f;

    float PassedTime() const { return _passedTime; }

    void OnStart(const std::any& value) override;
    void OnUpdate() override;

private:
    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    float _passedTime = 0;
    bool _prepared = false;
};

// Kept for the behaviour sets that list it; it has no logic of its own and nothing starts it.
class LeaveFromCashierLineBehaviour : public Behaviour {};

}  // namespace game
