#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class RigidBody;
struct PhysicsEntry;

// What a static collider means to the navigation mesh built from the level: a surface to walk on
// (its top), a solid block that nobody walks on, or nothing at all.
enum class NavigationRole { Walkable, Blocking, Ignored };

// The shape the physics world builds for a collider, in the collider's own object space.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
    Vec3 size{1};                                 // box: full size
    float radius = 0.5f;                          // sphere, capsule
    float height = 2.0f;                          // capsule: full height, caps included
    int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;    // mesh: three per triangle
};

// A collision shape on its scene object. It follows its object's transform, is part of the world
// while enabled on an active object, and takes its layer from the object. A trigger blocks nothing
// and reports what overlaps it through OnAreaEnter/Stay/Exit on the components of both objects.
//
// Shape fields (center, size, radius...) and isTrigger may be changed at any time; the world picks
// the change up at its next step, or at the first query of the next frame. Moves show at once.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0};  // offset of the shape in the object's own space
    NavigationRole navigation = NavigationRole::Walkable;
    int navigationArea = 0;  // 0..15, for walkable surfaces
    // Surface values used where rigid bodies touch it.
    float friction = 0.6f;
    float bounciness = 0.0f;
    // Stops character controllers (of layers that collide with its own) and nothing else: bodies pass
    // through it and no query sees it. For invisible bounds that keep a walker off a counter or inside
    // the world without getting in the way of thrown objects or aiming rays. A collider on its own
    // only, not one of a rigid body.
    bool blocksOnlyCharacters = false;

    virtual ColliderShape Shape() const = 0;

    // The rigid body this collider moves with: on its object or the nearest ancestor.
    RigidBody* AttachedRigidbody() const;
    // World-space bounds of the shape.
    Bounds GetBounds() const;
    // World position of the shape's centre.
    Vec3 WorldCenter() const;

    // Whether the ray hits this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsEntry* _entry = nullptr;
    bool _hasMoved = false;  // once moved, it is a moving (kinematic) collider for good
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape Shape() const override;
};

// Static triangle geometry; never simulated as a moving body. Set the data before enabling it.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    ColliderShape Shape() const override;
};

}  // namespace engine
