/*
 * Turns ground contact, input and gravity into up to two capsule moves a frame: the walk, then the
 * velocity built up by gravity and jumps. The ground state is read before either move, so it tells
 * how the previous frame's last move ended. A jump only sets the velocity; the second move carries
 * it out.
 */
#include "game/player/PlayerMovementController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/InputBindings.h"
#include "game/player/DesktopCursorRule.h"
#include "game/player/Player.h"

namespace game {

void PlayerMovementController::Update() {
    Step(engine::Time::DeltaTime());
}

void PlayerMovementController::Step(float dt) {
    engine::CharacterController* controller = characterController.Get();
    Player* owner = player.Get();
    if (!controller || !owner) return;

    engine::Transform& body = controller->GetTransform();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    // The capsule rests on ground when its last move ended on it; the sphere, reaching just below the
    // capsule's bottom, tells ground (of groundLayer) from any other collider it rests on.
    const float r = std::min(groundCheckRadius, controller->radius);
    // The centre sits r minus two skin widths above the body's position, so the sphere's lowest
    // point is two skin widths below it.
    const engine::Vec3 probe = body.Position() + engine::Vec3(0, r - 2.0f * controller->skinWidth, 0);
    _isGrounded = controller->IsGrounded() && physics &&
                  physics->CheckSphere(probe, r, groundLayer, engine::QueryTriggerInteraction::Ignore);

    if (_isGrounded && _velocity.y < 0) {
        // A small downward speed replaces the one built up by falling, so leaving a ledge starts
        // slowly while the move still presses onto the ground.
        _velocity.y = -2.0f;
        _landedSinceJump = true;
    }

    if (owner->IsCanMove() && MovementAllowed()) {
        const float h = owner->HorizontalInput();
        const float v = owner->VerticalInput();
        const engine::Vec3 move = (h * body.Right() + v * body.Forward()) * movementSpeed * dt;
        controller->Move(move);
        if (InputBindings::Pressed(InputBindings::Jump) && _isGrounded && _landedSinceJump) {
            // The speed that gravity uses up at jumpHeight: 3 with -9.81 gives sqrt(58.86), about
            // 7.67. The two values need opposite signs, or the root is not a number.
            _velocity.y = std::sqrt(jumpHeight * -2.0f * gravityValue);
            _landedSinceJump = false;
        }
    }

    _velocity.y += gravityValue * dt;

    if (controller->IsEnabled()) controller->Move(_velocity * dt);
}

bool DesktopPlayerMovementController::MovementAllowed() const {
    return DesktopCursorRule::ViewControlAllowed();
}

}  // namespace game
