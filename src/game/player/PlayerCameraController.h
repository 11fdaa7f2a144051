#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

class Player;

// Looking: pitch on the camera object, clamped to straight up and down, and yaw on the player's body.
class PlayerCameraController : public engine::Component {
public:
    engine::Ref<Player> player;
    float mouseSensitivity = 10.0f;
    engine::Ref<engine::SceneObject> playerBody;

    float Pitch() const { return _xRotation; }
    // Sets the stored pitch (the driver's aim); applied with the next step, clamped.
    void SetPitch(float degrees);

    void Update() override;
    void Step(float dt);

protected:
    virtual void UpdateCursor() {}
    float _xRotation = 0;
};

class DesktopPlayerCameraController : public PlayerCameraController {
public:
    bool IsCursorLocked() const { return _isCursorLocked; }
    void OnFirstFrame() override;

protected:
    void UpdateCursor() override;

private:
    bool _isCursorLocked = false;
};

class MobilePlayerCameraController : public PlayerCameraController {
protected:
    void UpdateCursor() override;
};

}  // namespace game
