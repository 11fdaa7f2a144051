/*
 * Sets animator parameters by key, at once or eased over frames. Each Set call first finishes the
 * handlings already running for its key, then lists a new one and initializes it, which writes the
 * value or starts the Smooth routine. The isActive flag links the two sides: finishing a handling
 * clears it, and its routine stops at the next resume without writing, so two routines never drive
 * the same key.
 */
#include "game/behaviours/AnimatorHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

// The other overloads call this first to fill in the fields; only a trigger also acts on the
// animator here.
void AnimatorVariableHandling::Initialize(AnimatorHandler& owner, int number, const std::string& key,
                                          AnimatorVariableTypes variableType) {
    animatorHandler = &owner;
    handlingNo = number;
    Key = key;
    type = variableType;
    isActive = true;
    if (type == AnimatorVariableTypes::_trigger)
        if (engine::Animator* a = owner.GetAnimator()) a->SetTrigger(Key);
}

void AnimatorVariableHandling::Initialize(AnimatorHandler& owner, int number, const std::string& key,
                                          float value, float smoothSpeed) {
    Initialize(owner, number, key, AnimatorVariableTypes::_float);
    // A speed of 0 means no easing: the value is written now and the handling stays listed until
    // its key is set again.
    if (smoothSpeed == 0) {
        if (engine::Animator* a = owner.GetAnimator()) a->SetFloat(Key, value);
        return;
    }
    // The routine needs shared ownership, which a plain this cannot give, so the owner's _creating
    // pointer to this handling is passed on.
    owner.StartSmoothing(owner._creating, value, smoothSpeed, false);
}

void AnimatorVariableHandling::Initialize(AnimatorHandler& owner, int number, const std::string& key,
                                          int value, float smoothSpeed) {
    Initialize(owner, number, key, AnimatorVariableTypes::_integer);
    if (smoothSpeed == 0) {
        if (engine::Animator* a = owner.GetAnimator()) a->SetInteger(Key, value);
        return;
    }
    owner.StartSmoothing(owner._creating, static_cast<float>(value), smoothSpeed, true);
}

void AnimatorVariableHandling::Initialize(AnimatorHandler& owner, int number, const std::string& key,
                                          bool value) {
    Initialize(owner, number, key, AnimatorVariableTypes::_boolean);
    if (engine::Animator* a = owner.GetAnimator()) a->SetBool(Key, value);
}

// The list may hold the last reference to this object, so nothing here may touch a member after
// the call that removes it.
void AnimatorVariableHandling::Finished() {
    isActive = false;
    if (animatorHandler) animatorHandler->AHandlingFinished(*this);
}

void AnimatorHandler::OnCreate() {
    // An animator assigned beforehand is kept.
    if (!animator) animator = Owner().FindInChildren<engine::Animator>(true);
}

std::shared_ptr<AnimatorVariableHandling> AnimatorHandler::NewHandling() {
    // In the live list before it starts, so one that is done at once takes itself out again.
    auto handling = std::make_shared<AnimatorVariableHandling>();
    currentHandlingAnimatorVariables.push_back(handling);
    _creating = handling;
    return handling;
}

void AnimatorHandler::SetFloatVariable(const std::string& key, float value, float smoothSpeed) {
    FinishAllHandlingsWhichHaveTargetKey(key);
    auto handling = NewHandling();
    handling->Initialize(*this, lastHandlingNo, key, value, smoothSpeed);
    _creating.reset();
}

void AnimatorHandler::SetIntegerVariable(const std::string& key, int value, float smoothSpeed) {
    FinishAllHandlingsWhichHaveTargetKey(key);
    auto handling = NewHandling();
    handling->Initialize(*this, lastHandlingNo, key, value, smoothSpeed);
    _creating.reset();
}

void AnimatorHandler::SetBooleanVariable(const std::string& key, bool value) {
    FinishAllHandlingsWhichHaveTargetKey(key);
    auto handling = NewHandling();
    handling->Initialize(*this, lastHandlingNo, key, value);
    _creating.reset();
}

void AnimatorHandler::SetTriggerVariable(const std::string& key) {
    FinishAllHandlingsWhichHaveTargetKey(key);
    auto handling = NewHandling();
    handling->Initialize(*this, lastHandlingNo, key, AnimatorVariableTypes::_trigger);
    _creating.reset();
}

void AnimatorHandler::FinishAllHandlingsWhichHaveTargetKey(const std::string& key) {
    // Finished erases from the live list, which would break a loop over it. The copy also keeps
    // each handling alive through its own call.
    const auto snapshot = currentHandlingAnimatorVariables;
    for (const auto& h : snapshot)
        if (h->Key == key) h->Finished();
}

void AnimatorHandler::AHandlingFinished(const AnimatorVariableHandling& handling) {
    std::erase_if(currentHandlingAnimatorVariables, [&](const auto& h) { return h.get() == &handling; });
}

void AnimatorHandler::StartSmoothing(const std::shared_ptr<AnimatorVariableHandling>& handling, float target,
                                     float smoothSpeed, bool integer) {
    // Null when Initialize runs outside a Set call, since _creating is reset at the end of each.
    if (!handling) return;
    StartRoutine(Smooth(handling, target, smoothSpeed, integer));
}

// The handling is taken by value, so the suspended routine keeps it alive after it has left the
// list.
engine::Routine AnimatorHandler::Smooth(std::shared_ptr<AnimatorVariableHandling> handling, float target,
                                        float smoothSpeed, bool integer) {
    const std::string key = handling->Key;
    auto read = [&]() -> float {
        engine::Animator* a = GetAnimator();
        if (!a) return 0.0f;
        return integer ? static_cast<float>(a->GetInteger(key)) : a->GetFloat(key);
    };
    auto write = [&](float value, bool last) {
        engine::Animator* a = GetAnimator();
        if (!a) return;
        // Steps on the way round down and the last one rounds up. From 0 to 3 with a factor of 0.5
        // a frame, s runs 1.5, 2.25, 2.625 and the animator gets 1, 2, 2, then 3 once s is within
        // 0.01.
        if (integer)
            a->SetInteger(key, static_cast<int>(last ? std::ceil(value) : std::floor(value)));
        else
            a->SetFloat(key, value);
    };
    // Read only once: s carries the fraction between frames, which reading a rounded integer back
    // would lose.
    float s = read();
    while (true) {
        if (!handling->isActive) co_return;
        if (std::fabs(s - target) <= 0.01f) {
            write(target, true);
            handling->Finished();
            co_return;
        }
        // The clamp keeps a long frame from overshooting; at a factor of 1 the step lands on the
        // target.
        s += (target - s) * std::clamp(smoothSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
        write(s, false);
        co_await engine::EndOfFrame();
    }
}

}  // namespace game
