/*
 * Walks a character to a target object and ends itself on arrival. OnStart takes the target from
 * the payload and sends the navigation agent off; OnUpdate then tests the distance, reports stalls
 * and renews the destination at intervals, so a moving target is followed. ResolveDestination
 * feeds both the distance test and the agent, which keeps them aiming at the same point. The
 * agent, the animator and the moving flag are reached through the manager's character, and OnStop
 * leaves them at rest.
 */
#include "game/behaviours/MoveToTargetPointBehaviour.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/tween/TweenManager.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/core/MyExtensions.h"

namespace game {
namespace {

// A target given as a transform or as its object.
engine::SceneObject* TargetOf(const std::any& value) {
    // The cast matches the exact stored type, and a mismatch yields null instead of throwing. Any
    // other payload, such as the true given to initial behaviours, means no target, and the first
    // update ends the behaviour.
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
    // A stopping distance of 1 with a division of 2 gives 0.5; a division of 0 leaves it at 1.
    return stoppingDistanceDivision != 0 ? stopping / stoppingDistanceDivision : stopping;
}

void MoveToTargetPointBehaviour::ResolveDestination() {
    engine::SceneObject* target = _targetPoint.Get();
    if (!target) return;
    const engine::Vec3 at = target->GetTransform().Position();
    // The mesh is sampled again only when the target has moved; OnStart clears _resolved to force
    // it for a new target.
    if (_resolved && at == _resolvedFrom) return;
    _resolved = true;
    _resolvedFrom = at;
    engine::NavAgent* agent = Agent();
    if (!agent || !engine::NavigationWorld::Current() || !engine::NavigationWorld::Current()->HasMesh()) {
        _destination = at;
        return;
    }
    // A point nobody can stand on (off the mesh, under a table) stands for the nearest one that is.
    const engine::Vec3 onMesh = MyExtensions::SamplePosition(at, agent->areaMask);
    _destination = {onMesh.x, at.y, onMesh.z};
}

bool MoveToTargetPointBehaviour::IsAwayFromTarget() {
    if (!_targetPoint) return true;
    ResolveDestination();
    engine::Vec3 a = GetTransform().Position();
    engine::Vec3 b = _destination;
    // With 0.5 allowed, a target 0.9 straight above counts as reached when height is ignored and
    // as away when it is not.
    if (checkDistanceWithoutHeightValue) a.y = b.y = 0;
    return glm::distance(a, b) > ArrivalDistance();
}

void MoveToTargetPointBehaviour::RefreshDestination() {
    Character* c = GetCharacter();
    engine::SceneObject* target = _targetPoint.Get();
    // A frozen character is skipped here, but OnUpdate keeps asking, so the walk resumes once it
    // may move again.
    if (!c || !c->IsCanMove() || !target) return;
    ResolveDestination();
    WriteMovementInput(Manager(), 0.8f);
    if (engine::NavAgent* agent = Agent()) {
        agent->SetIsStopped(false);
        // The crowd halts it within the arrival distance, not its stopping distance, so the arrival
        // test is met when it halts.
        agent->SetDestination(_destination, ArrivalDistance());
    }
}

void MoveToTargetPointBehaviour::Turn() {
    engine::NavAgent* agent = Agent();
    engine::SceneObject* target = _targetPoint.Get();
    if (!agent || !target) return;
    // The tween and the agent would both write the facing, so the agent gives it up until the
    // tween completes.
    agent->updateRotation = false;
    engine::Transform& body = agent->GetTransform();
    engine::Quat want = target->GetTransform().Rotation();
    if (useDirectionForFinalRotating) {
        engine::Vec3 towards = target->GetTransform().Position() - body.Position();
        towards.y = 0;  // a turn never tips the character over
        if (glm::length(towards) < 1e-5f) {
            // Standing on the point: no way to face, so the agent steers the facing again.
            engine::Tweens().Kill(&body);
            agent->updateRotation = true;
            return;
        }
        want = engine::math::LookRotation(towards);
    }
    engine::Tweens().Kill(&body);
    // A reference, since the agent may be destroyed before the tween ends.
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
    _resolved = false;
    _blocked = false;
    // Stalls counted before this start belong to an earlier walk and must not raise OnBlocked.
    if (engine::NavAgent* agent = Agent()) _stallsSeen = agent->NoProgressCount();
    if (!_targetPoint)
        engine::Log::Warning("MoveToTargetPointBehaviour started without a target point", Name());
    // Written before RefreshDestination, whose 0.8 has to be the last write to win.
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
    // A new target mid-walk restarts without OnStop in between, and OnStarted is raised again.
    OnStart(value);
}

void MoveToTargetPointBehaviour::OnUpdate() {
    if (!_targetPoint) {
        KillSelf();
        return;
    }
    _isStillAwayFromTarget = IsAwayFromTarget();
    if (_isStillAwayFromTarget) {
        engine::NavAgent* agent = Agent();
        // The count is compared with the last one seen, so an old stall is not reported twice; the
        // warning is logged just once per start.
        if (agent && agent->NoProgressCount() != _stallsSeen) {
            _stallsSeen = agent->NoProgressCount();
            if (!_blocked)
                engine::Log::Warning("MoveToTargetPointBehaviour is blocked on its way",
                                     GetCharacter() ? GetCharacter()->Name() : Name());
            _blocked = true;
            OnBlocked.Raise();
            if (!_targetPoint) return;
        }
        // With a span of 0.5 and frames of 0.25 seconds, the first update refreshes, the next two
        // count down to 0, and the fourth refreshes again.
        if (_destinationUpdateSpanTimeLeft > 0) {
            _destinationUpdateSpanTimeLeft -= engine::Time::DeltaTime();
        } else {
            RefreshDestination();
            _destinationUpdateSpanTimeLeft = destinationUpdateSpan;
        }
        return;
    }
    // OnStop does not cancel the tween, so the turn can finish after the behaviour has ended.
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
    // The base comes last, so an OnStoped listener that starts another walk does not have its path
    // reset afterwards.
    Behaviour::OnStop();
}

}  // namespace game
