#include "game/player/MovementJoystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game {

void TestJoystick::Update() {
    if (!followKeys) return;
    const engine::Vec2 keys{engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")};
    if (keys != engine::Vec2{0, 0}) {
        value = glm::length(keys) > 1 ? glm::normalize(keys) : keys;
        _keysMovedIt = true;
    } else if (_keysMovedIt) {
        // Only release what the keys pushed; a value set by code stays.
        value = {0, 0};
        _keysMovedIt = false;
    }
}

MovementJoystick* FindMovementJoystick() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    MovementJoystick* fallback = nullptr;
    for (MovementJoystick* joystick : engine->FindAll<MovementJoystick>(true)) {
        if (!dynamic_cast<TestJoystick*>(joystick)) return joystick;
        if (!fallback) fallback = joystick;
    }
    return fallback;
}

}  // namespace game
