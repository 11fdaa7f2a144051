#include "kit/TestJoystick.h"

#include "engine/input/Input.h"

namespace testkit {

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

}  // namespace testkit
