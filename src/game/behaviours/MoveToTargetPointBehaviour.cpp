#include "game/behaviours/MoveToTargetPointBehaviour.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/tween/TweenManager.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"

namespace game {
namespace {

// A target given as a transform or as its object.
engine::SceneObject* TargetOf(const std::any& value) {
    if (const auto* t = std::any_cast<engine::Transform*>(&value)) return *t ? &(*t)->Owner() : nullptr;
    if (const auto* o = std::any_cast<engine::SceneObject*>(&value)) return *o;
    if (const auto* r = std::any_cast<engine::Ref<engine::SceneObject>>(&value)) return r->Get();
    return nullptr;
}

void WriteMovementInput(BehaviourManager* manager, float value) {
    if (AnimatorHandler* handler = manager ? manager->CharacterAnimatorHandler() : nullptr)
        handler->SetFloatVariable("MovementInput", value, 5);
}

}  // namespace

Character* MoveToTargetPointBehaviour::GetCharacter() const {
    BehaviourManager* m = Manager();
    return m ? m->GetCharacter() : nullptr;
}

engine::NavAgent* MoveToTargetPointBehaviour::Agent() const {
    BehaviourManager* m = Manager();
    return m ? m->CharacterAgent() : nullptr;
}

bool MoveToTargetPointBehaviour::IsMoving() const {
    Character* c = GetCharacter();
    return c && c->IsMoving();
}

void MoveToTargetPointBehaviour::SetIsMoving(bool moving) {
    if (Character* c = GetCharacter()) c->SetIsMoving(moving);
}

float MoveToTargetPointBehaviour::ArrivalDistance() const {
    engine::NavAgent* agent = Agent();
    const float stopping = agent ? agent->stoppingDistance : 0.0f;
    return stoppingDistanceDivision != 0 ? stopping / stoppingDistanceDivision : stopping;
}

bool MoveToTargetPointBehaviour::IsAwayFromTarget() const {
    engine::SceneObject* target = _targetPoint.Get();
    if (!target) return true;
    engine::Vec3 a = GetTransform().Position();
    engine::Vec3 b = target->GetTransform().Position();
    if (checkDistanceWithoutHeightValue) a.y = b.y = 0;
    return glm::distance(a, b) > ArrivalDistance();
}

void MoveToTargetPointBehaviour::RefreshDestination() {
    Character* c = GetCharacter();
    engine::SceneObject* target = _targetPoint.Get();
    if (!c || !c->IsCanMove() || !target) return;
    WriteMovementInput(Manager(), 0.8f);
    if (engine::NavAgent* agent = Agent()) {
        agent->SetIsStopped(false);
        agent->SetDestination(target->GetTransform().Position());
    }
}

void MoveToTargetPointBehaviour::Turn() {
    engine::NavAgent* agent = Agent();
    engine::SceneObject* target = _targetPoint.Get();
    if (!agent || !target) return;
    agent->updateRotation = false;
    engine::Transform& body = agent->GetTransform();
    engine::Quat want = target->GetTransform().Rotation();
    if (useDirectionForFinalRotating) {
        engine::Vec3 towards = target->GetTransform().Position() - body.Position();
        towards.y = 0;  // a turn never tips the character over
        if (glm::length(towards) < 1e-5f) return;
        want = engine::math::LookRotation(towards);
    }
    engine::Tweens().Kill(&body);
    engine::Ref<engine::NavAgent> ref(agent);
    engine::Tweens().Rotate(body, want, 0.54f).OnComplete([ref] {
        if (engine::NavAgent* a = ref.Get()) a->updateRotation = true;
    });
}

void MoveToTargetPointBehaviour::ResetVariables() {
    _targetPoint.Reset();
    if (engine::NavAgent* agent = Agent(); agent && agent->IsOnNavMesh()) {
        agent->ResetPath();
        agent->SetIsStopped(true);
    }
    WriteMovementInput(Manager(), 0);
    SetIsMoving(false);
}

void MoveToTargetPointBehaviour::OnStart(const std::any& value) {
    _destinationUpdateSpanTimeLeft = 0;
    _targetPoint = TargetOf(value);
    if (!_targetPoint)
        engine::Log::Warning("MoveToTargetPointBehaviour started without a target point", Name());
    WriteMovementInput(Manager(), 0);
    // Known at once, so a starter that looks before the first update does not see a stale arrival.
    _isStillAwayFromTarget = IsAwayFromTarget();
    if (_targetPoint && _isStillAwayFromTarget) {
        RefreshDestination();
        SetIsMoving(true);
    }
    if (rotateWhenStartToMovement)
        Turn();
    else if (engine::NavAgent* agent = Agent())
        agent->updateRotation = true;
    Behaviour::OnStart(value);
}

void MoveToTargetPointBehaviour::OnRepeat(const std::any& value) {
    OnStart(value);
}

void MoveToTargetPointBehaviour::OnUpdate() {
    if (!_targetPoint) {
        KillSelf();
        return;
    }
    _isStillAwayFromTarget = IsAwayFromTarget();
    if (_isStillAwayFromTarget) {
        if (_destinationUpdateSpanTimeLeft > 0) {
            _destinationUpdateSpanTimeLeft -= engine::Time::DeltaTime();
        } else {
            RefreshDestination();
            _destinationUpdateSpanTimeLeft = destinationUpdateSpan;
        }
        return;
    }
    if (rotateAfterReachThePosition) Turn();
    KillSelf();
}

void MoveToTargetPointBehaviour::OnStop() {
    if (engine::NavAgent* agent = Agent(); agent && agent->IsOnNavMesh()) {
        agent->ResetPath();
        agent->SetIsStopped(true);
    }
    WriteMovementInput(Manager(), 0);
    SetIsMoving(false);
    Behaviour::OnStop();
}

}  // namespace game
