/*
 * Filters a controller's move before handing it to the current physics world, which does the
 * sweeping and writes back the grounded state, flags and velocity.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (!IsActiveAndEnabled()) return CollisionNone;
    // A single NaN would reach the transform and spoil every later position computed from it.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Warning("CharacterController.Move ignored a motion that is not a number", Name());
        return CollisionNone;
    }
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world nothing can block, so the full motion applies.
    if (!world) {
        GetTransform().Translate(motion);
        _grounded = false;
        _flags = CollisionNone;
        return CollisionNone;
    }
    return world->MoveCharacter(*this, motion);
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

}  // namespace engine
