#pragma once
#include <cstdint>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;

// Every layer but "Ignore Raycast" (layer 2): what ray casts hit when no mask is given.
constexpr LayerMask DefaultRaycastLayers = ~(1u << 2);

constexpr float Infinity = std::numeric_limits<float>::infinity();

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a query or a sweep touched. The collider pointer is valid for the call that returned it.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
};

// Whether a query reports trigger areas; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How AddForce applies: Force and Acceleration act over one fixed step, Impulse and VelocityChange
// at once; the Acceleration and VelocityChange forms ignore the mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// What a CharacterController::Move touched: bits of Sides, Above and Below.
enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

}  // namespace engine
