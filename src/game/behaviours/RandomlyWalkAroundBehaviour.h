#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/behaviours/Behaviour.h"

namespace engine {
class NavAgent;
}

namespace game {

// Wandering: random idle pauses alternate with short walks to random reachable points around a
// centre. It ends only when stopped, or when the character has no working navigation agent. Stopping
// it leaves the agent's path alone for whoever takes over.
class RandomlyWalkAroundBehaviour : public Behaviour {
public:
    engine::Vec2 walkAreaRange{3, 7};
    engine::Vec2 walkTimeRange{2, 4};
    float walkTimeLeft = 0;
    float walkTime = 0;
    engine::Vec3 walkTargetPos{0};
    engine::Vec2 idleTimeRange{1, 2};
    float idleTimeLeft = 0;
    bool isInIdle = true;
    engine::Ref<engine::SceneObject> movementCenterPoint;
    engine::Event<> OnNewDestinationUpdated;

    // How the walks so far ended: every one, and those cut short because the character was held
    // to 0.5 or slower (by the crowd) before its time was up or it was there.
    struct WalkCounts {
        long ended = 0;
        long slowed = 0;
    };
    const WalkCounts& Walks() const { return _walks; }

    void SetMovementCenterPoint(engine::SceneObject* point) { movementCenterPoint = point; }
    void MultiplierWalkTimeRange(float value) { walkTimeRange *= value; }

    void OnStart(const std::any& value) override;
    void OnUpdate() override;

private:
    engine::NavAgent* Agent() const;
    bool AgentUsable() const;
    void ChooseNewDestination();
    void GoIdle();
    void WriteMovementInput(float value);

    WalkCounts _walks;
};

}  // namespace game
