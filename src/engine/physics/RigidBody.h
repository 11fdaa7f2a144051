#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct PhysicsEntry;

// Makes its object a simulated body built from the colliders on it and on descendants that have no
// body of their own (trigger areas and mesh colliders stay on their own, following the transform).
// A kinematic body follows its transform and pushes others; a dynamic one is moved by the
// simulation, which writes its pose back to the transform after each fixed step.
class RigidBody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool kinematic) { isKinematic = kinematic; }

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    // Applied at the next fixed step; ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Puts the body to rest at its transform: no velocity, no pending force.
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsEntry* _entry = nullptr;
    Vec3 _velocity{0};
    Vec3 _angularVelocity{0};
    Vec3 _pendingForce{0};    // Force and Acceleration, as an acceleration over one step
    Vec3 _pendingImpulse{0};  // Impulse and VelocityChange, as a velocity change
    bool _velocityDirty = false;
};

}  // namespace engine
