#include "game/player/DesktopPlayerInputManager.h"

#include "engine/input/Input.h"

namespace game {

void DesktopPlayerInputManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    VerticalInput = Input::GetAxis("Vertical");
    HorizontalInput = Input::GetAxis("Horizontal");
    MouseXInput = Input::GetAxis("Mouse X");
    MouseYInput = Input::GetAxis("Mouse Y");

    if (Input::GetKeyDown(KeyCode::E))
        OnInteractPerformStarted.Raise();
    else if (Input::GetKeyUp(KeyCode::E))
        OnInteractPerformFinished.Raise();

    if (Input::GetKeyDown(KeyCode::G)) OnDropPerformed.Raise();
}

}  // namespace game
