/*
 * Holds what callers ask of a body until the simulation picks it up: velocities, forces and
 * impulses are stored here, and a velocity write also raises a dirty flag. Enabling and disabling
 * enter the body into the current physics world and take it out again, and that world, as a friend
 * class, has access to the stored values.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vec3 RigidBody::Velocity() const {
    return _velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    _velocity = velocity;
    _velocityDirty = true;
}

Vec3 RigidBody::AngularVelocity() const {
    return _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
    _angularVelocity = velocity;
    _velocityDirty = true;
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
    const float m = mass > 0.0001f ? mass : 0.0001f;
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force / m;
            break;
        case ForceMode::Acceleration:
            _pendingForce += force;
            break;
        case ForceMode::Impulse:
            _pendingImpulse += force / m;
            break;
        case ForceMode::VelocityChange:
            _pendingImpulse += force;
            break;
    }
}

void RigidBody::Stop() {
    _pendingForce = _pendingImpulse = Vec3(0);
    SetVelocity(Vec3(0));
    SetAngularVelocity(Vec3(0));
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->RemoveBody(*this);
    else
        _entry = nullptr;
}

}  // namespace engine
