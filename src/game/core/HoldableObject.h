#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

namespace game {

class ObjectHoldPoint;

// Something the player can carry: a pack, the trash of a table.
class HoldableObject : public engine::Component {
public:
    std::string holdPointID = "DefaultHoldPoint";

    const std::string& HoldPointID() const { return holdPointID; }
    ObjectHoldPoint* CurrentHoldPoint() const { return _currentHoldPoint.Get(); }
    bool IsHeld() const { return _currentHoldPoint.IsValid(); }

    // Rides on the point, its collider off so the aim passes through it, its body kinematic.
    void Held(ObjectHoldPoint& holdPoint);
    // Back into the world: thrown along `dropForward` with a body, hopped to `dropPosition` without one.
    void Dropped(const engine::Vec3& dropForward, const engine::Vec3& dropPosition);
    void Hide();

    void OnFirstFrame() override;

    static constexpr float kThrowForce = 500.0f;
    static constexpr float kHopHeight = 0.5f;
    static constexpr float kHopDuration = 0.5f;

private:
    engine::Collider* OwnCollider();

    engine::Ref<ObjectHoldPoint> _currentHoldPoint;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
