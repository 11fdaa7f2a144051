#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Joystick.h"
#include "game/player/MovementJoystick.h"

namespace engine::ui {
class CanvasGroup;
class EventTrigger;
}  // namespace engine::ui

namespace game {

// The on-screen stick of the gameplay screen, as the player's touch input reads it.
class UIJoystick : public engine::ui::Joystick, public MovementJoystick {
public:
    float Horizontal() const override { return engine::ui::Joystick::Horizontal(); }
    float Vertical() const override { return engine::ui::Joystick::Vertical(); }
    engine::Vec2 Direction() const override { return engine::ui::Joystick::Direction(); }
    engine::SceneObject* JoystickObject() override { return &Owner(); }
};

// The gameplay screen: the header (UIOverlay) and, in the touch scheme only, the movement stick and the
// interact button (its trigger's first entry is the press the player's touch input listens to).
class UIGamePlay : public engine::Component {
public:
    engine::Ref<UIJoystick> movementJoystick;
    engine::Ref<engine::ui::EventTrigger> InteractPerformEventTrigger;
    // The stick and the button's common parent, shown only in the touch scheme.
    engine::Ref<engine::SceneObject> touchControls;
    // A line telling desktop players the keys, hidden in the touch scheme. It shows for the first
    // minute of play, then fades out; opening the pause menu brings it back for another minute.
    engine::Ref<engine::SceneObject> desktopHint;
    engine::Ref<engine::ui::CanvasGroup> desktopHintGroup;
    float hintShownSeconds = 60.0f;
    float hintFadeSeconds = 1.5f;

    void OnEnable() override;
    void Update() override;
    void OnClickSettings();

    // Whether the game runs the touch scheme (the game manager's isMobile).
    static bool IsTouchScheme();

private:
    void ApplyScheme();
    float _hintPlayed = 0;  // seconds of play since the hint last came back
};

}  // namespace game
