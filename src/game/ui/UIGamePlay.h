#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Joystick.h"
#include "game/player/MovementJoystick.h"

namespace engine::ui {
class EventTrigger;
}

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
    // A line telling desktop players the keys, hidden in the touch scheme.
    engine::Ref<engine::SceneObject> desktopHint;

    void OnEnable() override;
    void OnClickSettings();

    // Whether the game runs the touch scheme (the game manager's isMobile).
    static bool IsTouchScheme();

private:
    void ApplyScheme();
};

}  // namespace game
