#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Collider;
}

namespace game {

// Where furniture may stand in a level: the box around the building's inside (every expansion's
// floor included), the navigation areas of the floor guests may walk on, and the point a piece waits
// at when its saved place cannot be trusted. On the level's root.
class FurniturePlacementBounds : public engine::Component {
public:
    engine::Vec3 boundsMin{-1000.0f};
    engine::Vec3 boundsMax{1000.0f};
    engine::Ref<engine::SceneObject> fallbackPoint;
    // One bit per navigation area; a piece that seats guests stands only on a floor of these.
    std::uint32_t guestAreas = 0xFFFFFFFFu;

    bool Contains(const engine::Vec3& position) const;
    bool IsGuestArea(int navigationArea) const;
    // The fallback point's position, or the middle of the bounds' floor without one.
    engine::Vec3 FallbackPosition() const;

    // The walkable floor a piece whose base is at `base` stands on: found, and close enough under or
    // over the base that the piece neither floats nor sinks. Colliders `passThrough` accepts are looked
    // through as if they were not there.
    static bool FindFloor(const engine::Vec3& base, engine::LayerMask mask, engine::RaycastHit& floor,
                          const std::function<bool(const engine::Collider&)>& passThrough = {});

    // The level's bounds, or null when the level has none.
    static FurniturePlacementBounds* Current();

    // How far above the base the floor is looked for, and how far below it.
    static constexpr float kFloorProbeAbove = 1.0f;
    static constexpr float kFloorProbeBelow = 0.6f;
    // A piece whose base is further than this from the floor under it floats or sinks.
    static constexpr float kFloorTolerance = 0.05f;
};

}  // namespace game
