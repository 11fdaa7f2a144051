#pragma once
#include "engine/core/Event.h"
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
    // The arrival distance: the agent's stopping distance over stoppingDistanceDivision. The agent
    // is sent to halt within it, so the walk ends whatever the stopping distance.
    float ArrivalDistance() const;
    // Where the character is walking: the target point, or the nearest mesh point to it when the
    // point itself cannot be stood on. Arrival is judged there.
    engine::Vec3 Destination() const { return _destination; }
    // The agent's watchdog reported this walk as getting no closer (blocked by others or shut out);
    // it keeps trying, and OnBlocked lets the character decide what else to do.
    bool IsBlocked() const { return _blocked; }
    engine::Event<> OnBlocked;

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
    bool IsAwayFromTarget();
    // Resolves the target point onto the mesh when it moved.
    void ResolveDestination();
    void Turn();

    engine::Ref<engine::SceneObject> _targetPoint;
    float _destinationUpdateSpanTimeLeft = 0;
    bool _isStillAwayFromTarget = false;
    engine::Vec3 _resolvedFrom{0};
    engine::Vec3 _destination{0};
    bool _resolved = false;
    bool _blocked = false;
    int _stallsSeen = 0;
};

}  // namespace game
