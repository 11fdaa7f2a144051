#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/Behaviour.h"

namespace engine {
class NavAgent;
}

namespace game {

class Character;

// Walks the character to a target point (the start value: the point's Transform* or SceneObject*),
// keeps the destination fresh while the point may move, turns the character if asked, and stops
// itself on arrival. Starters poll IsStillAwayFromTarget and call ResetVariables once they have
// seen the arrival.
class MoveToTargetPointBehaviour : public Behaviour {
public:
    float destinationUpdateSpan = 0.5f;
    bool rotateAfterReachThePosition = false;
    bool useDirectionForFinalRotating = false;
    bool rotateWhenStartToMovement = false;
    bool checkDistanceWithoutHeightValue = true;
    float stoppingDistanceDivision = 3.0f;

    bool IsMoving() const;
    void SetIsMoving(bool moving);
    bool IsStillAwayFromTarget() const { return !_targetPoint || _isStillAwayFromTarget; }
    // The arrival distance: the agent's stopping distance over stoppingDistanceDivision.
    float ArrivalDistance() const;

    void ResetVariables();
    void RefreshDestination();

    void OnStart(const std::any& value) override;
    // A repeatable one started again behaves as a new start with the new target.
    void OnRepeat(const std::any& value) override;
    void OnUpdate() override;
    void OnStop() override;

private:
    Character* GetCharacter() const;
    engine::NavAgent* Agent() const;
    bool IsAwayFromTarget() const;
    void Turn();

    engine::Ref<engine::SceneObject> _targetPoint;
    float _destinationUpdateSpanTimeLeft = 0;
    bool _isStillAwayFromTarget = false;
};

}  // namespace game
