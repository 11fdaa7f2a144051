#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

// What the movement code reads from the on-screen joystick: each value in -1..1. The gameplay screen's
// joystick widget implements it.
class MovementJoystick {
public:
    virtual ~MovementJoystick() = default;
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    virtual engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The object shown and hidden with the player's ability to move.
    virtual engine::SceneObject* JoystickObject() = 0;
};

// A joystick held through the component that implements it, so that it reads as null once that
// component is destroyed instead of dangling.
class JoystickRef {
public:
    JoystickRef() = default;
    explicit JoystickRef(MovementJoystick* joystick);
    MovementJoystick* Get() const { return _component ? _joystick : nullptr; }

private:
    MovementJoystick* _joystick = nullptr;
    engine::Ref<engine::Component> _component;
};

// The gameplay screen's joystick: the first one in the loaded scenes.
MovementJoystick* FindMovementJoystick();

}  // namespace game
