#include "game/player/PlayerMovementController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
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
    _isGrounded = physics && physics->CheckSphere(body.Position(), groundCheckRadius, groundLayer,
                                                  engine::QueryTriggerInteraction::Ignore);

    if (_isGrounded && _velocity.y < 0) _velocity.y = -2.0f;

    if (owner->IsCanMove()) {
        const float h = owner->HorizontalInput();
        const float v = owner->VerticalInput();
        const engine::Vec3 move = (h * body.Right() + v * body.Forward()) * movementSpeed * dt;
        controller->Move(move);
        if (engine::Input::GetKeyDown(engine::KeyCode::Space) && _isGrounded)
            _velocity.y = std::sqrt(jumpHeight * -2.0f * gravityValue);
    }

    _velocity.y += gravityValue * dt;

    if (controller->IsEnabled()) controller->Move(_velocity * dt);
}

}  // namespace game
