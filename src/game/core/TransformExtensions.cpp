/*
 * Helpers for scene objects: a facing test, a scale pop-in played as a routine, and layer or tag
 * changes on one object or its whole hierarchy. The pop-in hands its motion to the tween manager
 * and then only waits for the sequence to finish.
 */
#include "game/core/TransformExtensions.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

bool TransformExtensions::IsTransformLookingAt(const engine::Transform& transform,
                                               const engine::Vec3& position, float maxAngleForLooking) {
    const engine::Vec3 forward = transform.Forward();
    const engine::Vec3 toTarget = position - transform.Position();
    float angle = 0.0f;
    // A target at the transform's own position has no direction, so the angle stays 0 and passes
    // for every positive limit; a limit of 0 never passes, because the comparison is strict.
    if (glm::length(forward) > 1e-6f && glm::length(toTarget) > 1e-6f)
        angle = engine::math::Angle(forward, toTarget);
    return angle < maxAngleForLooking;
}

namespace {

// The routine holds the object by Ref, not the transform by reference: it may start, and it goes on
// after each suspension, when the caller's reference is long gone.
engine::Routine PopIn(engine::Ref<engine::SceneObject> target, float duration, float delay, bool useEase,
                      bool isIsDependentUpdate) {
    if (!target) co_return;
    engine::Transform& transform = target->GetTransform();
    engine::TweenManager& tweens = engine::Tweens();
    // The scale must be read before it is zeroed, since both tweens are computed from it.
    const engine::Vec3 start = transform.LocalScale();
    // Zeroed here rather than by the tween, so the object is already shrunk away while the delay
    // runs.
    transform.SetLocalScale(engine::Vec3(0.0f));
    engine::Sequence sequence = tweens.Sequence();
    // With a duration of 0.5 the growth takes 0.5 and the settling 0.2, so 0.7 in all after the
    // delay.
    sequence.Append(tweens.Scale(transform, start * 1.1f, duration))
        .Append(tweens.Scale(transform, start, duration * 0.4f))
        .SetDelay(delay)
        .SetUpdate(isIsDependentUpdate);
    if (useEase) sequence.SetEase(engine::Ease::OutCubic);
    co_await engine::WaitUntil([sequence] { return !sequence.IsActive(); });
}

}  // namespace

engine::Routine TransformExtensions::DoScale(engine::Transform& transform, float duration, float delay,
                                             bool useEase, bool isIsDependentUpdate) {
    return PopIn(engine::Ref<engine::SceneObject>(transform.Owner()), duration, delay, useEase,
                 isIsDependentUpdate);
}

void TransformExtensions::ChangeObjectLayer(engine::SceneObject& obj, std::string_view layerName,
                                            bool applyToChildren) {
    // The name is resolved once, before any object is touched, so an unknown layer cannot leave
    // the hierarchy half changed.
    const int layer = engine::Layers::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Warning("Unknown layer " + std::string(layerName), obj.Name());
        return;
    }
    if (!applyToChildren) {
        obj.SetLayer(layer);
        return;
    }
    obj.ForEachInHierarchy([layer](engine::SceneObject& o) { o.SetLayer(layer); });
}

void TransformExtensions::ChangeObjectTag(engine::SceneObject& obj, std::string_view tagName,
                                          bool applyToChildren) {
    if (!applyToChildren) {
        obj.SetTag(std::string(tagName));
        return;
    }
    obj.ForEachInHierarchy([&](engine::SceneObject& o) { o.SetTag(std::string(tagName)); });
}

}  // namespace game
