#pragma once
#include "engine/core/Object.h"
#include "game/core/MonoSingleton.h"

namespace game {

class PlayerCollision;
class PlayerMovement;
class PlayerAnimator;

// The joystick-driven body the camera director follows and looks at. In this game it sits on the
// first-person player's object, so the director's player target is the player; its own joystick walk
// (PlayerMovement) is switched off there, because the first-person movement controller walks that body.
class PlayerController : public MonoSingleton<PlayerController> {
public:
    engine::Ref<PlayerCollision> playerCollision;
    engine::Ref<PlayerMovement> playerMovement;
    engine::Ref<PlayerAnimator> playerAnimator;

    void OnFirstFrame() override;
};

}  // namespace game
