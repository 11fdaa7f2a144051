#include "game/player/PlayerCameraController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
    const float s = mouseSensitivity;
    _xRotation = std::clamp(_xRotation - owner->MouseYInput() * s * dt, -90.0f, 90.0f);
    if (!owner->IsCanMove()) return;
    GetTransform().SetLocalRotation(engine::math::Euler(_xRotation, 0, 0));
    if (engine::SceneObject* body = playerBody.Get())
        body->GetTransform().SetLocalRotation(body->GetTransform().LocalRotation() *
                                              engine::math::Euler(0, owner->MouseXInput() * s * dt, 0));
}

void DesktopPlayerCameraController::OnFirstFrame() {
    engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
    _isCursorLocked = engine::Input::CursorLockState() == engine::CursorLockMode::Locked;
}

void DesktopPlayerCameraController::UpdateCursor() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::LeftAlt)) return;
    _isCursorLocked = !_isCursorLocked;
    engine::Input::SetCursorLockState(_isCursorLocked ? engine::CursorLockMode::Locked
                                                      : engine::CursorLockMode::None);
}

void MobilePlayerCameraController::UpdateCursor() {
    if (engine::Input::CursorLockState() != engine::CursorLockMode::None)
        engine::Input::SetCursorLockState(engine::CursorLockMode::None);
}

}  // namespace game
