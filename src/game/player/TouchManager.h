#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace game {

// Tracks the first two fingers on the screen and turns their movement into the look input's events.
// The right-hand part of the screen (x >= 0.6 of its width) is where the look finger goes down.
class TouchManager : public engine::Component {
public:
    static constexpr float kSecondAreaStart = 0.6f;
    // LeanTouch-style density scaling: deltas are given as if the screen had this many dots per inch.
    static constexpr float kReferenceDpi = 200.0f;

    bool IsTouching = false;
    float TouchDistance = 1.0f;

    engine::Event<const engine::Finger&> OnTouchBegin;
    engine::Event<engine::Vec2> OnTouchBeginOverUI;
    engine::Event<engine::Vec3> OnTouchMoveWorld;
    engine::Event<engine::Vec2> OnTouchMoveScreen;
    engine::Event<engine::Vec2> OnTouchMoveScreenOverUI;
    engine::Event<> OnTouchEnd;
    engine::Event<> OnTouchEndOverUI;

    TouchManager* Initialize() { return this; }

    // The touch platform's per-finger notifications; Update feeds them from the input state.
    void FingerDown(const engine::Finger& finger);
    void FingerUpdate(const engine::Finger& finger);
    void FingerUp(const engine::Finger& finger);

    std::optional<int> ActiveFinger() const { return _activeFinger; }
    std::optional<int> ActiveSecondFinger() const { return _activeSecondFinger; }
    std::optional<int> SecondAreaFinger() const { return _secondAreaFinger; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The finger's movement since the last frame scaled to the reference density.
    static engine::Vec2 ScaledDelta(const engine::Finger& finger);

private:
    bool InSecondArea(const engine::Finger& finger) const;
    bool IgnoredOverUi(const engine::Finger& finger) const;
    engine::Vec3 WorldDelta(const engine::Finger& finger) const;

    std::optional<int> _activeFinger;
    std::optional<int> _activeSecondFinger;
    std::optional<int> _secondAreaFinger;
    bool _listening = false;
};

}  // namespace game
