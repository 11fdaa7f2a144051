#include "game/ui/UIPanel.h"

#include "engine/input/Input.h"

namespace game {

void UICursorRelease::Update() {
    if (!_registered) {
        _registered = true;
        if (_showing++ == 0)
            _restoreLock = engine::Input::CursorLockState() == engine::CursorLockMode::Locked;
    }
    // Every frame: the look controller may lock it again (its Left Alt) while a panel shows.
    if (engine::Input::CursorLockState() == engine::CursorLockMode::Locked)
        engine::Input::SetCursorLockState(engine::CursorLockMode::None);
}

void UICursorRelease::OnDisable() {
    if (!_registered) return;
    _registered = false;
    if (--_showing > 0) return;
    _showing = 0;
    if (_restoreLock) engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
    _restoreLock = false;
}

}  // namespace game
