#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class CharacterController;
}

namespace game {

class Player;

// Walking, gravity, the ground check and jumping, shared by both schemes' movement controllers.
// Grounded means the capsule's last move ended resting on something (not merely near it), and a jump
// needs a landing since the last one, so pressing Space repeatedly never climbs higher than one jump.
class PlayerMovementController : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::Ref<engine::CharacterController> characterController;
    float movementSpeed = 10.0f;
    float gravityValue = -9.81f;
    engine::LayerMask groundLayer = engine::AllLayers;
    float groundCheckRadius = 0.4f;
    float jumpHeight = 3.0f;

    bool IsGrounded() const { return _isGrounded; }
    engine::Vec3 Velocity() const { return _velocity; }

    void Update() override;
    // One step with the frame time given (tests drive it directly).
    void Step(float dt);

protected:
    // Whether the walk keys and the jump reach the body this frame (gravity always does).
    virtual bool MovementAllowed() const { return true; }

    bool _isGrounded = false;
    bool _landedSinceJump = true;
    engine::Vec3 _velocity{0};
};

// Walks only while the desktop cursor rule gives the view to the player.
class DesktopPlayerMovementController : public PlayerMovementController {
protected:
    bool MovementAllowed() const override;
};
class MobilePlayerMovementController : public PlayerMovementController {};

}  // namespace game
