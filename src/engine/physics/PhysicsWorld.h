#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct PhysicsEntry;
namespace physics {
struct RayCollector;
}

class Collider;
class RigidBody;
class CharacterController;

// The engine's physics: every enabled collider and rigid body of the loaded scenes, stepped at the
// fixed 50 Hz rate, followed by the trigger callbacks of that step. Queries see the transforms as
// they are at the moment of the call.
//
// Trigger areas report every collider that overlaps them (other triggers included, but not a
// collider that never moved overlapping a trigger that never moved either) to the
// components of both objects: OnAreaEnter on the first step the two overlap, OnAreaStay on each
// later step, OnAreaExit on the first step they no longer do or at once when either side is
// disabled or destroyed (then only the side still enabled hears it).
class PhysicsWorld : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's physics, or null when it has none.
    static PhysicsWorld* Current();

    const char* ServiceName() const override { return "Physics"; }
    void FixedStep(float fixedDelta) override;

    Vec3 gravity{0, -9.81f, 0};
    // Whether queries report trigger areas when they do not say.
    bool queriesHitTriggers = true;

    // Layer pairs that never collide (bodies and character controllers); queries ignore this.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The nearest hit along the ray; colliders the ray starts inside are not hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                 LayerMask mask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                 LayerMask mask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
    }
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the direction; colliders it starts in are not hit.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the volume, each once, in no particular order.
    std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, LayerMask mask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat(1, 0, 0, 0), LayerMask mask = AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask = AllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat(1, 0, 0, 0),
                  LayerMask mask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transform and collider changes made since the last step into the world. Queries do this
    // themselves: the first of a frame looks at every collider's settings, later ones push only what
    // moved since.
    void SyncTransforms();

    // Every enabled collider, in registration order (navigation reads the static ones).
    std::vector<Collider*> Colliders() const;
    // Every enabled rigid body, in registration order: a walk over the bodies without one over the scene.
    std::vector<RigidBody*> Bodies() const;
    std::size_t BodyCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    struct Impl;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    CollisionFlags MoveCharacter(CharacterController& controller, const Vec3& motion);
    void SyncForQuery();
    void CastRay(physics::RayCollector& collector, const Vec3& origin, const Vec3& direction,
                 float maxDistance, LayerMask mask, QueryTriggerInteraction triggers, bool closestOnly);
    void SyncEntry(PhysicsEntry& entry);
    bool RaycastOne(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);

    std::unique_ptr<Impl> _impl;
    std::array<std::uint32_t, 32> _layerMasks;
};

}  // namespace engine
