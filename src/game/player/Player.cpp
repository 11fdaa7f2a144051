/*
 * Gives the rest of the game one view of the player's input and of whether the player may move.
 * The four input getters read from the touch or the desktop manager, as chosen once in Initialize.
 * SetIsCanMove passes its value on to the character controller, the aiming dot and the joystick,
 * then tells the listeners.
 */
#include "game/player/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "game/core/GameManager.h"
#include "game/player/DesktopPlayerInputManager.h"
#include "game/player/InteractionUIManager.h"
#include "game/player/MobilePlayerInputManager.h"
#include "game/player/MovementJoystick.h"
#include "game/ui/UIManager.h"

namespace game {

bool Player::IsCanMove() const {
    return Character::IsCanMove();
}

// The event comes last, so listeners find the controller, dot and joystick already switched. Each
// of these is optional and is skipped when absent.
void Player::SetIsCanMove(bool value) {
    Character::SetIsCanMove(value);
    // The controller is looked up on the first call only, and the flag also remembers a search
    // that found nothing.
    if (!_characterControllerLooked) {
        _characterController = Get<engine::CharacterController>();
        _characterControllerLooked = true;
    }
    if (engine::CharacterController* controller = _characterController.Get()) controller->SetEnabled(value);
    if (UIManager* ui = UIManager::ExistingInstance())
        if (InteractionUIManager* interaction = ui->InteractionUIManager.Get())
            if (engine::SceneObject* dot = interaction->DotObject()) dot->SetActive(value);
    if (MovementJoystick* joystick = FindMovementJoystick())
        if (engine::SceneObject* object = joystick->JoystickObject()) object->SetActive(value);
    OnIsCanMoveChanged.Raise(value);
}

void Player::Initialize(const std::string& newId) {
    Character::Initialize(newId);
    GameManager* manager = GameManager::Instance();
    // Without a game manager the desktop scheme is used.
    _isMobile = manager ? manager->IsMobile() : false;
}

// A missing manager of the chosen scheme reads as 0; the other scheme is not tried instead. The
// next three getters follow the same rule.
float Player::VerticalInput() const {
    if (_isMobile) return mobilePlayerInputManager ? mobilePlayerInputManager->VerticalInput : 0.0f;
    return desktopPlayerInputManager ? desktopPlayerInputManager->VerticalInput : 0.0f;
}

float Player::HorizontalInput() const {
    if (_isMobile) return mobilePlayerInputManager ? mobilePlayerInputManager->HorizontalInput : 0.0f;
    return desktopPlayerInputManager ? desktopPlayerInputManager->HorizontalInput : 0.0f;
}

float Player::MouseXInput() const {
    if (_isMobile) return mobilePlayerInputManager ? mobilePlayerInputManager->MouseXInput : 0.0f;
    return desktopPlayerInputManager ? desktopPlayerInputManager->MouseXInput : 0.0f;
}

float Player::MouseYInput() const {
    if (_isMobile) return mobilePlayerInputManager ? mobilePlayerInputManager->MouseYInput : 0.0f;
    return desktopPlayerInputManager ? desktopPlayerInputManager->MouseYInput : 0.0f;
}

engine::Transform* Player::CameraForwardPoint() const {
    engine::SceneObject* point = cameraForwardPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

}  // namespace game
