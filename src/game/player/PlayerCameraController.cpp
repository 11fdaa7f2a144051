/*
 * Turns the player's look input into pitch on this object and yaw on the body. Step is shared, and
 * the desktop and mobile classes change only the cursor handling, the permission to look and the
 * scale.
 */
#include "game/player/PlayerCameraController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/DesktopCursorRule.h"
#include "game/player/Player.h"

namespace game {

void PlayerCameraController::SetPitch(float degrees) {
    _xRotation = std::clamp(degrees, -90.0f, 90.0f);
}

void PlayerCameraController::Update() {
    Step(engine::Time::DeltaTime());
}

void PlayerCameraController::Step(float dt) {
    UpdateCursor();
    Player* owner = player.Get();
    if (!owner) return;
    const bool looking = LookAllowed();
    const float s = LookScale(dt);
    // Subtracting makes a positive input lower the pitch. On the desktop, sensitivity 10 gives a
    // scale of 1/6, so an input of 30 takes the pitch from 20 to 15.
    if (looking) _xRotation = std::clamp(_xRotation - owner->MouseYInput() * s, -90.0f, 90.0f);
    if (!owner->IsCanMove()) return;
    // Applied before the look check, so a pitch from SetPitch shows even while look input is
    // ignored.
    GetTransform().SetLocalRotation(engine::math::Euler(_xRotation, 0, 0));
    if (!looking) return;
    if (engine::SceneObject* body = playerBody.Get())
        body->GetTransform().SetLocalRotation(body->GetTransform().LocalRotation() *
                                              engine::math::Euler(0, owner->MouseXInput() * s, 0));
}

bool DesktopPlayerCameraController::IsCursorLocked() const {
    return engine::Input::CursorLockState() == engine::CursorLockMode::Locked;
}

bool DesktopPlayerCameraController::LookAllowed() const {
    return DesktopCursorRule::ViewControlAllowed();
}

float DesktopPlayerCameraController::LookScale(float /*dt*/) const {
    return mouseSensitivity * kReferenceFrameTime;
}

void MobilePlayerCameraController::UpdateCursor() {
    // The lock state is written only when it differs.
    if (engine::Input::CursorLockState() != engine::CursorLockMode::None)
        engine::Input::SetCursorLockState(engine::CursorLockMode::None);
}

}  // namespace game
