#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/player/MovementJoystick.h"

namespace engine {
class NavAgent;
class SceneObject;
}  // namespace engine

namespace game {

class PlayerController;

// Walks the joystick body along the joystick's direction, over the navigation mesh when the body has
// an agent, and turns it towards where it goes. Moves only during Gameplay.
class PlayerMovement : public engine::Component {
public:
    static constexpr float MovementThreshold = 0.1f;

    float movementSpeed = 5.0f;
    bool useCameraDirectionAsForward = false;

    PlayerMovement* Initialize(PlayerController* controller);

    // One move step for a joystick direction (tests call it directly).
    void MoveStep(engine::Vec2 direction, float dt);
    // The world direction a joystick direction walks, or zero when it is within the threshold.
    engine::Vec3 MoveDirection(engine::Vec2 direction) const;

    void OnFirstFrame() override;
    void Update() override;

private:
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::NavAgent> _agent;
    JoystickRef _joystick;
    engine::Ref<engine::SceneObject> _cameraTransform;
};

}  // namespace game
