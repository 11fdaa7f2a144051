/*
 * Keeps the controller handed over by PlayerController and returns itself for that controller to
 * store.
 */
#include "game/player/PlayerCollision.h"

#include "game/player/PlayerController.h"

namespace game {

PlayerCollision* PlayerCollision::Initialize(PlayerController* controller) {
    _playerController = controller;
    return this;
}

}  // namespace game
