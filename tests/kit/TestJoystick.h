#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/player/MovementJoystick.h"

namespace testkit {

// A joystick whose deflection is set by code, for worlds without the gameplay screen's widget; the
// arrow keys and WASD push it too.
class TestJoystick : public engine::Component, public game::MovementJoystick {
public:
    engine::Vec2 value{0};
    bool followKeys = true;

    float Horizontal() const override { return value.x; }
    float Vertical() const override { return value.y; }
    engine::SceneObject* JoystickObject() override { return &Owner(); }
    void Update() override;

private:
    bool _keysMovedIt = false;
};

}  // namespace testkit
