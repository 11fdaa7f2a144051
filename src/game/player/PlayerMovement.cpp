/*
 * Walks and turns the body from the joystick while the game is in the gameplay state.
 * PlayerController calls Initialize to supply the camera and the navigation agent; Update then
 * passes the joystick's direction to MoveStep, which moves through the agent if there is one and
 * otherwise sets the position directly.
 */
#include "game/player/PlayerMovement.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "game/core/GameManager.h"
#include "game/player/MovementJoystick.h"
#include "game/player/PlayerController.h"
#include "game/ui/CameraManager.h"

namespace game {

PlayerMovement* PlayerMovement::Initialize(PlayerController* controller) {
    _playerController = controller;
    GameManager* manager = GameManager::Instance();
    CameraManager* cameras = manager ? manager->cameraManager.Get() : nullptr;
    _cameraTransform = cameras ? cameras->MainCameraObject() : nullptr;
    if (engine::NavAgent* agent = Get<engine::NavAgent>()) {
        _agent = agent;
        // The agent takes the speed once here, so a later change of movementSpeed affects only a
        // body without an agent.
        agent->speed = movementSpeed;
        agent->SetEnabled(true);
    }
    return this;
}

void PlayerMovement::OnFirstFrame() {
    _joystick = JoystickRef(FindMovementJoystick());
}

void PlayerMovement::Update() {
    GameManager* manager = GameManager::ExistingInstance();
    if (!manager || manager->GameState() != GameState::Gameplay) return;
    MovementJoystick* joystick = _joystick.Get();
    if (!joystick) return;
    MoveStep(joystick->Direction(), engine::Time::DeltaTime());
}

engine::Vec3 PlayerMovement::MoveDirection(engine::Vec2 d) const {
    // Small pushes count as none. Larger ones keep their length, so a half push walks at half
    // speed.
    if (glm::length(d) <= MovementThreshold) return {0, 0, 0};
    if (!useCameraDirectionAsForward) return {d.x, 0, d.y};
    engine::SceneObject* camera = _cameraTransform.Get();
    if (!camera) return {d.x, 0, d.y};
    // Dropping the height and scaling back to length 1 keeps a tilted camera from slowing the
    // walk. A vector pointing straight up or down becomes zero instead of being divided by almost
    // nothing.
    auto flatten = [](engine::Vec3 v) {
        v.y = 0;
        const float length = glm::length(v);
        return length <= 1e-5f ? engine::Vec3{0, 0, 0} : v / length;
    };
    const engine::Vec3 forward = flatten(camera->GetTransform().Forward());
    const engine::Vec3 right = flatten(camera->GetTransform().Right());
    // With the camera facing +X, pushing the joystick up, (0, 1), walks along +X.
    return d.x * right + d.y * forward;
}

void PlayerMovement::MoveStep(engine::Vec2 direction, float dt) {
    const engine::Vec3 m = MoveDirection(direction);
    // Leaving here keeps the last facing, as a zero vector gives no direction to look in.
    if (m == engine::Vec3{0, 0, 0}) return;
    engine::Transform& self = GetTransform();
    if (engine::NavAgent* agent = _agent.Get()) {
        const engine::Vec3 step = m * agent->speed * dt;
        agent->Move(step);
        agent->SetDestination(self.Position() + step);
    } else {
        self.SetPosition(self.Position() + m * movementSpeed * dt);
    }
    const engine::Quat look = engine::math::LookRotation(m, engine::math::Up);
    // At dt 0.02 the body makes a fifth of the remaining turn; from 0.1 on it faces the direction
    // at once.
    self.SetRotation(glm::slerp(self.Rotation(), look, std::clamp(dt * 10.0f, 0.0f, 1.0f)));
}

}  // namespace game
