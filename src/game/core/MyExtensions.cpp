/*
 * Runs delayed, repeated and gradual actions as routines, and offers a random integer and a
 * coloured log line. The Invoke functions hand a coroutine to the owner's StartRoutine, while
 * BlendShapeWeightTo returns a routine the caller has to start.
 */
#include "game/core/MyExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace game {
namespace {

// Both parameters are taken by value because the coroutine frame must keep them after the caller
// has returned.
engine::Routine InvokeRoutine(std::function<void()> action, float time) {
    co_await engine::Wait(time);
    if (action) action();
}

engine::Routine InvokeRepeatingRoutine(engine::Ref<engine::Component> owner, std::function<void()> action,
                                       float time, int count) {
    while (owner && owner->IsEnabled()) {
        co_await engine::Wait(time);
        // The owner can be destroyed or disabled during the wait, so it is tested again before the
        // action. Being disabled ends the repetition rather than pausing it.
        if (!owner || !owner->IsEnabled()) break;
        if (action) action();
        // The test comes after the call and uses the old count: a count of 2 is seen as 2, 1, 0,
        // which makes three calls.
        if (count-- == 0) break;
    }
}

char HexDigit(int value) {
    return "0123456789ABCDEF"[value & 0xF];
}

}  // namespace

engine::RoutineHandle MyExtensions::Invoke(engine::Component& owner, std::function<void()> action,
                                           float time) {
    return owner.StartRoutine(InvokeRoutine(std::move(action), time));
}

engine::RoutineHandle MyExtensions::InvokeRepeating(engine::Component& owner, std::function<void()> action,
                                                    float time, int count) {
    return owner.StartRoutine(
        InvokeRepeatingRoutine(engine::Ref<engine::Component>(&owner), std::move(action), time, count));
}

engine::Routine MyExtensions::BlendShapeWeightTo(std::function<float()> getWeight,
                                                 std::function<void(float)> setWeight, float target,
                                                 float time) {
    const float start = getWeight ? getWeight() : 0.0f;
    // Without a duration the target is set at once, which also keeps zero out of the division
    // below.
    if (time <= 0.0f) {
        if (setWeight) setWeight(target);
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < time) {
        elapsed += engine::Time::DeltaTime();
        // The cap makes the last step land exactly on the target. From 0 to 100 over 0.5 s with
        // 0.2 s frames, the weights are 40, 80 and 100.
        const float t = std::min(elapsed / time, 1.0f);
        if (setWeight) setWeight(start + (target - start) * t);
        co_await engine::NextFrame();
    }
}

int MyExtensions::GetRandom(const glm::ivec2& range) {
    return engine::Random::Range(range.x, range.y);
}

void MyExtensions::Log(std::string_view message, const engine::Color& colour) {
    std::string text = "<color=#";
    for (float channel : {colour.r, colour.g, colour.b}) {
        const int value = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        // High digit first; HexDigit masks off the upper bits for the second. A channel of 0.5
        // rounds to 128 and gives "80".
        text.push_back(HexDigit(value >> 4));
        text.push_back(HexDigit(value));
    }
    text += ">";
    text += message;
    text += "</color>";
    engine::Log::Info(text);
}

}  // namespace game
