#pragma once
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

namespace game {

struct TransformExtensions {
    // The angle between the transform's forward and the direction to `position` is below the limit
    // (0 when either is of zero length).
    static bool IsTransformLookingAt(const engine::Transform& transform, const engine::Vec3& position,
                                     float maxAngleForLooking);

    // A pop-in: scale 0, up to 1.1 × the starting scale in `duration`, back in 0.4 × `duration`, after
    // `delay`. Run it with StartRoutine on a component; it ends when the tween does.
    static engine::Routine DoScale(engine::Transform& transform, float duration, float delay = 0.0f,
                                   bool useEase = true, bool isIsDependentUpdate = false);

    // The layer (by name) or tag of the object, or of it and all its descendants, inactive ones too.
    // An unknown layer name is logged and nothing changes.
    static void ChangeObjectLayer(engine::SceneObject& obj, std::string_view layerName, bool applyToChildren);
    static void ChangeObjectTag(engine::SceneObject& obj, std::string_view tagName, bool applyToChildren);
};

}  // namespace game
