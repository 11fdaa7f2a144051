#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

// What the movement code reads from the on-screen joystick: each value in -1..1. The gameplay screen's
// joystick widget implements it; TestJoystick stands in where there is no widget.
class MovementJoystick {
public:
    virtual ~MovementJoystick() = default;
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    virtual engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The object shown and hidden with the player's ability to move.
    virtual engine::SceneObject* JoystickObject() = 0;
};

// A joystick whose deflection is set by code: tests, the automation driver, and touch play before the
// widget exists (the arrow keys and WASD push it, so the touch scheme can be walked on a desktop).
class TestJoystick : public engine::Component, public MovementJoystick {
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

// The gameplay screen's joystick: the first one in the loaded scenes, a real widget before a test one.
MovementJoystick* FindMovementJoystick();

}  // namespace game
