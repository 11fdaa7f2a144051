#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

// Where furniture may stand in a level: the box around the building's inside (every expansion's
// floor included), and the point a piece waits at when its saved place cannot be trusted. On the
// level's root.
class FurniturePlacementBounds : public engine::Component {
public:
    engine::Vec3 boundsMin{-1000.0f};
    engine::Vec3 boundsMax{1000.0f};
    engine::Ref<engine::SceneObject> fallbackPoint;

    bool Contains(const engine::Vec3& position) const;
    // The fallback point's position, or the middle of the bounds' floor without one.
    engine::Vec3 FallbackPosition() const;

    // The level's bounds, or null when the level has none.
    static FurniturePlacementBounds* Current();
};

}  // namespace game
