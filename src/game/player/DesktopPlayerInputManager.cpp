#include "game/player/DesktopPlayerInputManager.h"

#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"

namespace game {

void DesktopPlayerInputManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    VerticalInput = Input::GetAxis("Vertical");
    HorizontalInput = Input::GetAxis("Horizontal");
    MouseXInput = Input::GetAxis("Mouse X");
    MouseYInput = Input::GetAxis("Mouse Y");

    PlayerInterarctionManager* interaction = player ? player->PlayerInterarctionManager.Get() : nullptr;
    if (Input::GetKeyDown(KeyCode::E)) {
        if (interaction) interaction->InteractPerformStarted();
        OnInteractPerformStarted.Raise();
    } else if (Input::GetKeyUp(KeyCode::E)) {
        if (interaction) interaction->InteractPerformFinished();
        OnInteractPerformFinished.Raise();
    }

    if (Input::GetKeyDown(KeyCode::G)) {
        if (PlayerObjectHoldManager* hold = player ? player->PlayerObjectHoldManager.Get() : nullptr)
            hold->DropPerformed();
        OnDropPerformed.Raise();
    }
}

}  // namespace game
