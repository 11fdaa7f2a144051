/*
 * Turns keys, mouse and controller into the player's four input values each frame, then handles
 * interact and drop. The four values are computed afresh in every Step, while the smoothed key
 * axes carry over to the next. For interact and drop the player's own manager is called first, and
 * the event is raised after it even when there is no manager.
 */
#include "game/player/DesktopPlayerInputManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/InputBindings.h"
#include "game/core/SettingsKeys.h"
#include "game/player/DesktopCursorRule.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraController.h"
#include "game/player/PlayerInterarctionManager.h"
#include "game/player/PlayerObjectHoldManager.h"

namespace game {
namespace {

// Opposite keys held together cancel out: 1 - 1 = 0.
float KeyPair(const std::string& negative, const std::string& positive) {
    return (InputBindings::Held(positive) ? 1.0f : 0.0f) - (InputBindings::Held(negative) ? 1.0f : 0.0f);
}

}  // namespace

void DesktopPlayerInputManager::Update() {
    // Unscaled time keeps key smoothing and stick look at the same pace whatever the time scale.
    Step(engine::Time::UnscaledDeltaTime());
}

void DesktopPlayerInputManager::Step(float dt) {
    using engine::Input;
    using B = InputBindings;
    _keyVertical = engine::InputSystem::StepKeyAxis(_keyVertical, KeyPair(B::MoveBack, B::MoveForward), dt);
    _keyHorizontal = engine::InputSystem::StepKeyAxis(_keyHorizontal, KeyPair(B::MoveLeft, B::MoveRight), dt);

    // The sticks play only while the view is the player's; otherwise the controller is driving a screen.
    const bool padPlays = DesktopCursorRule::ViewControlAllowed();
    const engine::Vec2 move = padPlays ? Input::GamepadStick(false) : engine::Vec2{0, 0};
    const engine::Vec2 look = padPlays ? Input::GamepadStick(true) : engine::Vec2{0, 0};
    // Keys and stick add up, so a full key and a half-pushed stick (1 + 0.5) are capped at 1.
    VerticalInput = std::clamp(_keyVertical + move.y, -1.0f, 1.0f);
    HorizontalInput = std::clamp(_keyHorizontal + move.x, -1.0f, 1.0f);

    // The camera turns look input by the mouse's degrees per unit; the stick asks for degrees per second.
    const float mouseDegrees =
        SettingsKeys::MouseSensitivity() * DesktopPlayerCameraController::kReferenceFrameTime;
    // Dividing by mouseDegrees cancels the camera's later multiplication, so mouse sensitivity
    // does not change stick speed: a setting of 120 and a dt of 0.02 turn the view 2.4 degrees at
    // full stick.
    const float stickUnits = SettingsKeys::GamepadLookSensitivity() * dt / mouseDegrees;
    const float invert = SettingsKeys::GamepadInvertY() ? -1.0f : 1.0f;
    MouseXInput = Input::GetAxis("Mouse X") + look.x * stickUnits;
    // The inversion applies to the stick alone.
    MouseYInput = Input::GetAxis("Mouse Y") + look.y * stickUnits * invert;

    PlayerInterarctionManager* interaction = player ? player->PlayerInterarctionManager.Get() : nullptr;
    if (B::Pressed(B::Interact)) {
        if (interaction) interaction->InteractPerformStarted();
        OnInteractPerformStarted.Raise();
    } else if (B::Released(B::Interact)) {
        if (interaction) interaction->InteractPerformFinished();
        OnInteractPerformFinished.Raise();
    }

    if (B::Pressed(B::Drop)) {
        if (PlayerObjectHoldManager* hold = player ? player->PlayerObjectHoldManager.Get() : nullptr)
            hold->DropPerformed();
        OnDropPerformed.Raise();
    }
}

}  // namespace game
