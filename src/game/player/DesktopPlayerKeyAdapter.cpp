/*
 * Checks one input each frame and raises OnInputPerformed when it fires. A non-empty action wins
 * over keyCode, and isGetKeyDown is tested before isGetKeyUp, so key-up needs isGetKeyDown
 * cleared; with both cleared, holding counts.
 */
#include "game/player/DesktopPlayerKeyAdapter.h"

#include "engine/input/Input.h"
#include "game/core/InputBindings.h"

namespace game {

void DesktopPlayerKeyAdapter::Update() {
    bool performed;
    if (!action.empty()) {
        if (isGetKeyDown)
            performed = InputBindings::Pressed(action);
        else if (isGetKeyUp)
            performed = InputBindings::Released(action);
        else
            performed = InputBindings::Held(action);
    } else if (isGetKeyDown) {
        performed = engine::Input::GetKeyDown(keyCode);
    } else if (isGetKeyUp) {
        performed = engine::Input::GetKeyUp(keyCode);
    } else {
        performed = engine::Input::GetKey(keyCode);
    }
    if (performed) OnInputPerformed.Raise();
}

}  // namespace game
