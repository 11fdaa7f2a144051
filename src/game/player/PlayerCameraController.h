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
    // Whether this frame's look input may turn the view at all.
    virtual bool LookAllowed() const { return true; }
    // Degrees per unit of look input this frame.
    virtual float LookScale(float dt) const { return mouseSensitivity * dt; }
    float _xRotation = 0;
};

// The mouse look. Mouse motion is already the pixels moved during the frame, so it is not multiplied
// by the frame time (that would make the turn depend on the frame rate); one reference frame of 1/60 s
// keeps the degrees per pixel of the touch formula at 60 frames a second. It looks only while the
// desktop cursor rule gives the view to the player.
class DesktopPlayerCameraController : public PlayerCameraController {
public:
    static constexpr float kReferenceFrameTime = 1.0f / 60.0f;

    bool IsCursorLocked() const;

protected:
    bool LookAllowed() const override;
    float LookScale(float dt) const override;
};

class MobilePlayerCameraController : public PlayerCameraController {
protected:
    void UpdateCursor() override;
};

}  // namespace game
