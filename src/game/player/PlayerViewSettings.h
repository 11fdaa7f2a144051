#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class DesktopPlayerCameraController;

// Puts the player's saved view settings on the first-person view: the field of view on the player's
// virtual camera and the mouse sensitivity on the desktop look, when it starts and whenever the
// settings change.
class PlayerViewSettings : public engine::Component {
public:
    engine::Ref<engine::VirtualCamera> viewCamera;
    engine::Ref<DesktopPlayerCameraController> desktopLook;

    void Apply();

    void OnEnable() override;
    void OnFirstFrame() override { Apply(); }
    void OnDisable() override;

private:
    engine::ListenerId _listener = 0;
    bool _listening = false;
};

}  // namespace game
