#pragma once
// What the physics sources share: the Bullet side of each collider and body, and the query helpers.
// Only src/engine/physics includes it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace physics {

inline constexpr std::uint64_t kNeverSynced = ~std::uint64_t(0);  // an entry not yet pushed into the world

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakeTransform(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool IsTriggerCollider(const Collider& c) {
    return c.isTrigger && !dynamic_cast<const CharacterController*>(&c);
}

}  // namespace physics

// One collision object of the world: a collider on its own, or a rigid body with its colliders.
struct PhysicsMeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct PhysicsEntry {
    Collider* collider = nullptr;     // a collider on its own
    RigidBody* body = nullptr;        // or a rigid body
    std::vector<Collider*> children;  // the body's colliders, in compound order
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<PhysicsMeshData>> meshes;
    // What was last pushed into the world, to notice changes.
    std::uint64_t version = physics::kNeverSynced;
    Vec3 scale{1};
    std::vector<ColliderShape> shapes;
    std::vector<Vec3> centers;
    std::vector<Vec3> childScales;
    std::vector<Vec3> childOffsets;
    std::vector<Quat> childRotations;
    int layer = -1;
    bool trigger = false;
    bool kinematic = false;
    bool moved = false;  // a lone collider that moved once is kinematic from then on
    bool inWorld = false;
    bool rebuild = true;

    Collider* ColliderAt(int childIndex) const {
        if (collider) return collider;
        if (children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children.front();
        return children[static_cast<std::size_t>(childIndex)];
    }
};

namespace physics {
// Only pairs with a simulated body are kept in the world: static and kinematic things never need
// contacts with each other (trigger areas, queries and the character controller test on their own).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
};
}  // namespace physics

struct PhysicsWorld::Impl {
    Impl() { world.getPairCache()->setOverlapFilterCallback(&filter); }
    physics::PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<PhysicsEntry>> entries;

    struct PairKey {
        const Collider* a;
        const Collider* b;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint64_t step = 0;
    };
    std::map<PairKey, PairState> pairs;
    std::uint64_t stepCount = 0;

    // Queries poll every collider's settings once a frame; after that they push only what moved.
    std::int64_t polledFrame = -1;
    std::uint64_t syncedChanges = 0;  // Transform::Changes() at the last sync
    bool membershipChanged = true;    // something joined or left the world since

    PhysicsEntry* Find(const Collider* c) {
        for (auto& e : entries)
            if (e->collider == c) return e.get();
        return nullptr;
    }
    PhysicsEntry* Find(const RigidBody* b) {
        for (auto& e : entries)
            if (e->body == b) return e.get();
        return nullptr;
    }
};

namespace physics {

inline bool WantTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

inline bool Accept(const Collider* c, LayerMask mask, bool triggers) {
    if (!c || c->blocksOnlyCharacters) return false;
    if (IsTriggerCollider(*c) && !triggers) return false;
    const int layer = c->Owner().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

inline RaycastHit MakeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c ? c->AttachedRigidbody() : nullptr;
    h.point = point;
    h.normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0);
    h.distance = distance;
    return h;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    Vec3 from, to;
    LayerMask mask;
    bool triggers;
    bool closestOnly;
    const Collider* exclude = nullptr;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* entry = static_cast<PhysicsEntry*>(r.m_collisionObject->getUserPointer());
        if (!entry) return m_closestHitFraction;
        const int child = entry->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = entry->ColliderAt(child);
        if (!Accept(c, mask, triggers) || c == exclude) return m_closestHitFraction;
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;  // starts inside
        Vec3 normal = FromBt(r.m_hitNormalLocal);
        if (!normalInWorldSpace)
            normal = FromBt(r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        const float length = glm::length(to - from);
        hits.push_back(MakeHit(c, from + (to - from) * r.m_hitFraction, normal, r.m_hitFraction * length));
        if (closestOnly) m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return closestOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

}  // namespace physics
}  // namespace engine
