/*
 * Alternates idle pauses with timed walks on the navigation mesh. OnUpdate runs one of two phases
 * picked by isInIdle: the idle branch counts idleTimeLeft down and then calls
 * ChooseNewDestination, and the walking branch calls GoIdle once time, distance or pace ends the
 * walk. Both transitions check the agent first and end the behaviour with KillSelf when it is
 * missing or disabled.
 */
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/core/NavmeshExtensions.h"

namespace game {
namespace {
float Draw(const engine::Vec2& range) {
    return engine::Random::Range(range.x, range.y);
}
}  // namespace

engine::NavAgent* RandomlyWalkAroundBehaviour::Agent() const {
    BehaviourManager* m = Manager();
    return m ? m->CharacterAgent() : nullptr;
}

bool RandomlyWalkAroundBehaviour::AgentUsable() const {
    engine::NavAgent* agent = Agent();
    return agent && agent->IsActiveAndEnabled();
}

void RandomlyWalkAroundBehaviour::WriteMovementInput(float value) {
    BehaviourManager* m = Manager();
    if (AnimatorHandler* handler = m ? m->CharacterAnimatorHandler() : nullptr)
        handler->SetFloatVariable("MovementInput", value, 5);
}

// Leaves isInIdle alone. On a restart in mid-walk the target becomes the agent's own position, so
// the next update normally finds the walk finished and goes idle.
void RandomlyWalkAroundBehaviour::OnStart(const std::any& value) {
    walkTimeLeft = Draw(walkTimeRange);
    engine::NavAgent* agent = Agent();
    walkTargetPos = agent ? agent->GetTransform().Position() : GetTransform().Position();
    idleTimeLeft = Draw(idleTimeRange);
    Behaviour::OnStart(value);
}

void RandomlyWalkAroundBehaviour::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (isInIdle) {
        if (idleTimeLeft > 0)
            idleTimeLeft -= dt;
        else
            ChooseNewDestination();
        return;
    }
    engine::NavAgent* agent = Agent();
    const float stopping = agent ? agent->stoppingDistance : 0.0f;
    const float speed = agent ? glm::length(agent->Velocity()) : 0.0f;
    const bool timeLeft = walkTimeLeft > 0;
    const bool away = glm::distance(GetTransform().Position(), walkTargetPos) > stopping;
    // The first quarter second passes at any speed, so the agent can get going: with walkTime 3,
    // speed counts once walkTimeLeft is 2.75 or less. After that, a speed of 0.5 or below ends the
    // walk.
    const bool pacing = walkTime < walkTimeLeft + 0.25f || speed > 0.5f;
    if (timeLeft && away && pacing) {
        walkTimeLeft -= dt;
        return;
    }
    ++_walks.ended;
    if (timeLeft && away) ++_walks.slowed;
    walkTimeLeft = 0;
    GoIdle();
}

void RandomlyWalkAroundBehaviour::ChooseNewDestination() {
    if (!AgentUsable()) {
        KillSelf();
        return;
    }
    engine::NavAgent& agent = *Agent();
    // Raised before a point is sampled, so listeners hear it even when no point is found and
    // another idle pause follows.
    OnNewDestinationUpdated.Raise();
    const engine::Vec3 center = movementCenterPoint ? movementCenterPoint->GetTransform().Position()
                                                    : agent.GetTransform().Position();
    const float radius = Draw(walkAreaRange);
    engine::Vec3 point;
    if (!NavmeshExtensions::RandomPoint(center, radius, point)) {
        GoIdle();
        return;
    }
    agent.ResetPath();
    agent.SetIsStopped(true);
    // walkTime keeps the full length while walkTimeLeft runs down; OnUpdate compares the two to
    // tell how long the walk has lasted.
    walkTimeLeft = walkTime = Draw(walkTimeRange);
    isInIdle = false;
    agent.SetIsStopped(false);
    // The walk ends on reaching the point it heads for: the sampled one, moved onto the areas this
    // agent may walk when it lies elsewhere.
    walkTargetPos = agent.SetDestination(point) ? agent.Destination() : point;
    WriteMovementInput(0.8f);
}

void RandomlyWalkAroundBehaviour::GoIdle() {
    if (!AgentUsable()) {
        WriteMovementInput(0);
        KillSelf();
        return;
    }
    engine::NavAgent& agent = *Agent();
    agent.ResetPath();
    agent.SetIsStopped(true);
    WriteMovementInput(0);
    walkTargetPos = agent.GetTransform().Position();
    idleTimeLeft = Draw(idleTimeRange);
    isInIdle = true;
}

}  // namespace game
