/*
 * Works out where a collider sits in world space and keeps it registered with the physics world
 * while it is enabled. Shape() packs a subclass's public fields into a ColliderShape, and
 * GetBounds turns that and the object's transform into a world box without consulting the physics
 * world, so it also answers for a collider that is not registered. Ray tests and registration go
 * to PhysicsWorld::Current(), which may be null. A mesh shape points at the collider's own vectors
 * and must not outlive it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* Collider::AttachedRigidbody() const {
    return Owner().FindInParents<RigidBody>();
}

Vec3 Collider::WorldCenter() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (center * t.LossyScale());
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    const ColliderShape s = Shape();
    const Vec3 scale = glm::abs(t.LossyScale());
    const Quat rot = t.Rotation();
    const Vec3 c = WorldCenter();
    Vec3 half{0};
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h = glm::abs(s.size) * scale * 0.5f;
            const glm::mat3 r = glm::mat3_cast(rot);
            // Column r[k] is the box's k-th axis in world space, so a world half extent sums the
            // absolute reach of the three box axes. A 2 x 2 x 2 box turned 45 degrees about y gets
            // 0.707 + 0.707 = 1.414 along x.
            for (int axis = 0; axis < 3; ++axis)
                half[axis] =
                    std::fabs(r[0][axis]) * h.x + std::fabs(r[1][axis]) * h.y + std::fabs(r[2][axis]) * h.z;
            break;
        }
        case ColliderShape::Kind::Sphere:
            half = Vec3(s.radius * std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            Vec3 along(0);
            along[axis] = 1;
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            const float radius = s.radius * across;
            // Height includes the caps: height 2 and radius 0.5 at scale 1 leave a half segment of
            // 0.5, and a capsule shorter than its caps becomes a sphere.
            const float halfSegment = std::max(0.0f, s.height * scale[axis] * 0.5f - radius);
            const Vec3 tip = glm::abs(rot * along) * halfSegment;
            half = tip + Vec3(radius);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.vertices || s.vertices->empty()) return {c, c};
            Bounds b{Vec3(1e30f), Vec3(-1e30f)};
            for (const Vec3& v : *s.vertices) {
                const Vec3 w = t.TransformPoint(v);
                b.min = glm::min(b.min, w);
                b.max = glm::max(b.max, w);
            }
            return b;
        }
    }
    return {c - half, c + half};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->RaycastOne(*this, ray, hit, maxDistance);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    // Without a world there is nothing to unregister from, so the pointer is just dropped.
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->RemoveCollider(*this);
    else
        _entry = nullptr;
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
}

}  // namespace engine
