#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/TypeName.h"

namespace game {

struct MyExtensions {
    // Calls `action` after `time` seconds of game time, as a routine of `owner`.
    static engine::RoutineHandle Invoke(engine::Component& owner, std::function<void()> action, float time);
    // While `owner` is enabled: wait `time`, call `action`; count + 1 calls in all, endless for a
    // negative count.
    static engine::RoutineHandle InvokeRepeating(engine::Component& owner, std::function<void()> action,
                                                 float time, int count);

    // Moves a weight (a mesh's blend shape) linearly from its current value to `target` over `time`
    // seconds, one step per frame.
    static engine::Routine BlendShapeWeightTo(std::function<float()> getWeight,
                                              std::function<void(float)> setWeight, float target, float time);

    // Raises the weight of animation layer 1 from 0 to `targetWeight` over `time` seconds. Any animator
    // component with SetLayerWeight(int, float).
    template <class Animator>
    static engine::RoutineHandle DoLayersWeight(engine::Component& owner, Animator& animator,
                                                float targetWeight, float time) {
        engine::Ref<Animator> target(&animator);
        return owner.StartRoutine(BlendShapeWeightTo([] { return 0.0f; },
                                                     [target](float weight) {
                                                         if (Animator* a = target.Get())
                                                             a->SetLayerWeight(1, weight);
                                                     },
                                                     targetWeight, time));
    }

    // The nearest navigation-mesh point within 2.0; the position itself, with the warning
    // "UnReachable Position Created On NavMesh", when there is none. Defined with the navigation helpers.
    static engine::Vec3 SamplePosition(const engine::Vec3& position);
    // The same on the areas of the mask only (a walker's own areas).
    static engine::Vec3 SamplePosition(const engine::Vec3& position, std::uint32_t areaMask);
    // Moves the transform onto the navigation mesh the same way; returns it.
    static engine::Transform& SampleTransformPosition(engine::Transform& transform) {
        transform.SetPosition(SamplePosition(transform.Position()));
        return transform;
    }

    // An integer from range.x inclusive to range.y exclusive.
    static int GetRandom(const glm::ivec2& range);

    // The object's component of type T; null with the error "Missing Component ..." when it has none.
    template <class T>
    static T* GetComponent(const engine::SceneObject& object) {
        if (T* found = object.Get<T>()) return found;
        engine::Log::Error("Missing Component " + ShortTypeName(typeid(T)) + " Exception On " +
                           object.Name() + " ! ");
        return nullptr;
    }

    // Logs "<color=#RRGGBB>message</color>" (channels rounded to a byte).
    static void Log(std::string_view message, const engine::Color& colour);
};

}  // namespace game
