#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class PlayerController;

// Records its controller; the joystick body reacts to no collisions of its own.
class PlayerCollision : public engine::Component {
public:
    PlayerCollision* Initialize(PlayerController* controller);
    PlayerController* Controller() const { return _playerController.Get(); }

private:
    engine::Ref<PlayerController> _playerController;
};

}  // namespace game
