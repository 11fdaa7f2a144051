/*
 * Finds the on-screen joystick and ties its lifetime to its component.
 */
#include "game/player/MovementJoystick.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

// A joystick that is not a component casts to null, so Get returns null for it.
JoystickRef::JoystickRef(MovementJoystick* joystick)
    : _joystick(joystick), _component(dynamic_cast<engine::Component*>(joystick)) {}

// Null without a running engine.
MovementJoystick* FindMovementJoystick() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    return engine->FindFirst<MovementJoystick>(true);
}

}  // namespace game
