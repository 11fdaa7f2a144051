/*
 * Copies the saved view settings to whichever targets are set, and stays subscribed to setting
 * changes only while enabled.
 */
#include "game/player/PlayerViewSettings.h"

#include "engine/camera/VirtualCamera.h"
#include "game/core/SettingsKeys.h"
#include "game/player/PlayerCameraController.h"

namespace game {

void PlayerViewSettings::Apply() {
    if (engine::VirtualCamera* camera = viewCamera.Get()) camera->fieldOfView = SettingsKeys::FieldOfView();
    if (DesktopPlayerCameraController* look = desktopLook.Get())
        look->mouseSensitivity = SettingsKeys::MouseSensitivity();
}

void PlayerViewSettings::OnEnable() {
    Apply();
    // A second subscription would overwrite the first one's id, which could then no longer be
    // removed.
    if (!_listening) {
        _listener = SettingsKeys::OnSettingChanged.Subscribe([this](const std::string&) { Apply(); });
        _listening = true;
    }
}

void PlayerViewSettings::OnDisable() {
    // The listener captures this component, so it must not outlive it.
    if (_listening) SettingsKeys::OnSettingChanged.Unsubscribe(_listener);
    _listening = false;
}

}  // namespace game
