#include "game/furniture/FurniturePlacementBounds.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace game {

bool FurniturePlacementBounds::Contains(const engine::Vec3& p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return p.x >= boundsMin.x && p.x <= boundsMax.x && p.y >= boundsMin.y && p.y <= boundsMax.y &&
           p.z >= boundsMin.z && p.z <= boundsMax.z;
}

engine::Vec3 FurniturePlacementBounds::FallbackPosition() const {
    if (const engine::SceneObject* point = fallbackPoint.Get()) return point->GetTransform().Position();
    return {(boundsMin.x + boundsMax.x) * 0.5f, boundsMin.y, (boundsMin.z + boundsMax.z) * 0.5f};
}

FurniturePlacementBounds* FurniturePlacementBounds::Current() {
    return engine::FindFirst<FurniturePlacementBounds>();
}

}  // namespace game
