#include "game/player/DesktopPlayerKeyAdapter.h"

#include "engine/input/Input.h"

namespace game {

void DesktopPlayerKeyAdapter::Update() {
    bool performed;
    if (isGetKeyDown)
        performed = engine::Input::GetKeyDown(keyCode);
    else if (isGetKeyUp)
        performed = engine::Input::GetKeyUp(keyCode);
    else
        performed = engine::Input::GetKey(keyCode);
    if (performed) OnInputPerformed.Raise();
}

}  // namespace game
