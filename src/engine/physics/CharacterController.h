#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule moved by Move: it sweeps through the world, slides along walls, climbs steps up
// to stepOffset and slopes up to slopeLimit, and reports what it touched. It is a collider too, so
// queries and trigger areas see it, and it never falls on its own.
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // caps included
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;
    float minMoveDistance = 0.0f;

    // Moves by the world-space motion; does nothing while disabled or inactive.
    CollisionFlags Move(const Vec3& motion);
    bool IsGrounded() const { return _grounded; }
    CollisionFlags LastFlags() const { return _flags; }
    // Velocity of the last Move over the frame time.
    Vec3 Velocity() const { return _velocity; }

    ColliderShape Shape() const override;

private:
    friend class PhysicsWorld;
    bool _grounded = false;
    CollisionFlags _flags = CollisionNone;
    Vec3 _velocity{0};
};

}  // namespace engine
