/*
 * Answers whether a position lies in the level's box, whether a navigation area admits guests, and
 * whether walkable floor meets a piece's base. Contains looks at the box alone, so callers combine
 * it with FindFloor. FindFloor is static and works without a bounds component, but it needs a
 * physics world.
 */
#include "game/furniture/FurniturePlacementBounds.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

bool FurniturePlacementBounds::Contains(const engine::Vec3& p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return p.x >= boundsMin.x && p.x <= boundsMax.x && p.y >= boundsMin.y && p.y <= boundsMax.y &&
           p.z >= boundsMin.z && p.z <= boundsMax.z;
}

bool FurniturePlacementBounds::IsGuestArea(int navigationArea) const {
    // Shifting the 32-bit mask by a negative count or by 32 or more is undefined, so those areas
    // are refused first. With a mask of 5, areas 0 and 2 pass and area 1 does not.
    if (navigationArea < 0 || navigationArea >= 32) return false;
    return (guestAreas >> navigationArea) & 1u;
}

engine::Vec3 FurniturePlacementBounds::FallbackPosition() const {
    if (const engine::SceneObject* point = fallbackPoint.Get()) return point->GetTransform().Position();
    return {(boundsMin.x + boundsMax.x) * 0.5f, boundsMin.y, (boundsMin.z + boundsMax.z) * 0.5f};
}

bool FurniturePlacementBounds::FindFloor(const engine::Vec3& base, engine::LayerMask mask,
                                         engine::RaycastHit& floor,
                                         const std::function<bool(const engine::Collider&)>& passThrough) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return false;
    // Starting above the base also finds a floor slightly over it: for a base at height 0 the ray
    // runs from 1.0 down to -0.6.
    const engine::Vec3 from = base + engine::Vec3(0, kFloorProbeAbove, 0);
    const float length = kFloorProbeAbove + kFloorProbeBelow;
    bool hit = false;
    if (passThrough) {
        for (const engine::RaycastHit& h : physics->RaycastAll(from, engine::Vec3(0, -1, 0), length, mask))
            if (h.collider && !passThrough(*h.collider)) {
                floor = h;
                hit = true;
                break;
            }
    } else {
        hit = physics->Raycast(from, engine::Vec3(0, -1, 0), floor, length, mask);
    }
    // A counter top, another piece or a hole is no place to stand.
    if (!hit || !floor.collider || floor.collider->navigation != engine::NavigationRole::Walkable)
        return false;
    // Callers read floor.collider without a check after a true result. A floor 0.04 off the base
    // passes, one 0.06 off fails.
    return std::fabs(floor.point.y - base.y) <= kFloorTolerance;
}

FurniturePlacementBounds* FurniturePlacementBounds::Current() {
    return engine::FindFirst<FurniturePlacementBounds>();
}

}  // namespace game
