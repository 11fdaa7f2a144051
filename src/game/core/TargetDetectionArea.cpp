/*
 * Gathers the active objects whose colliders overlap a set of boxes and spheres that move and turn
 * with the owning object. Each volume is placed in the world, queried against the physics world on
 * the chosen layers, and its hits are filtered by tag and by object. The yes-or-no check and the
 * log both run this full query afresh, as no result is kept between calls.
 */
#include "game/core/TargetDetectionArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

engine::Vec3 TargetDetectionArea::CenterOf(const Detection& d) const {
    const engine::Transform& t = GetTransform();
    return t.Position() + t.Right() * d.OffsetByCenter.x + t.Up() * d.OffsetByCenter.y +
           t.Forward() * d.OffsetByCenter.z;
}

// Turns each half axis into world space and adds the absolute parts. Half extents (2, 1, 0.5)
// turned 90 degrees about y give (0.5, 1, 2).
engine::Vec3 TargetDetectionArea::WorldHalfExtentsOf(const Detection& d) const {
    const engine::Quat r = GetTransform().Rotation();
    const engine::Vec3 x = glm::abs(r * engine::Vec3(d.HalfExtents.x, 0, 0));
    const engine::Vec3 y = glm::abs(r * engine::Vec3(0, d.HalfExtents.y, 0));
    const engine::Vec3 z = glm::abs(r * engine::Vec3(0, 0, d.HalfExtents.z));
    return x + y + z;
}

std::vector<engine::SceneObject*> TargetDetectionArea::GetTargetsInArea(bool) const {
    std::vector<engine::SceneObject*> found;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    // Without a physics world the area reports nothing, so IsAnyTargetInArea answers false.
    if (!physics) return found;
    for (const Detection& d : detections) {
        const engine::Vec3 center = CenterOf(d);
        const std::vector<engine::Collider*> hits =
            d.Type == DetectionTypes::Sphere ? physics->OverlapSphere(center, d.Radius, detectionLayer)
                                             : physics->OverlapBox(center, WorldHalfExtentsOf(d),
                                                                   engine::Quat(1, 0, 0, 0), detectionLayer);
        for (engine::Collider* collider : hits) {
            if (!collider || collider->IsDestroyed()) continue;
            engine::SceneObject& object = collider->Owner();
            if (!object.IsActiveSelf()) continue;
            if (std::find(ignoreTags.begin(), ignoreTags.end(), object.Tag()) != ignoreTags.end()) continue;
            if (std::any_of(ignoreObjects.begin(), ignoreObjects.end(),
                            [&](const engine::Ref<engine::SceneObject>& o) { return o.Get() == &object; }))
                continue;
            // An object with several colliders, or one touched by two volumes, is listed once.
            if (std::find(found.begin(), found.end(), &object) != found.end()) continue;
            found.push_back(&object);
        }
    }
    return found;
}

bool TargetDetectionArea::IsAnyTargetInArea() const {
    return !GetTargetsInArea(false).empty();
}

void TargetDetectionArea::AddIgnoreTag(const std::string& tag) {
    ignoreTags.push_back(tag);
}

void TargetDetectionArea::Log() const {
    std::string names;
    for (const engine::SceneObject* object : GetTargetsInArea(false)) names += object->Name() + "\n";
    engine::Log::Info(names, Name());
}

}  // namespace game
