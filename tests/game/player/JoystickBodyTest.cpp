/*
 * Exercises the joystick-driven body parts that sit on the player: the links between them, the
 * direction derived from a stick, a single walking step and the speed fed to the animator. The
 * direction test uses the booted player, since it needs a camera. The step and animator tests
 * build bare objects, initialise them with a null argument and pass the frame time by hand, which
 * makes their numbers easy to work out.
 */
#include "PlayerWorld.h"

#include "engine/animation/Animator.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerCollision.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"

namespace player_tests {
namespace {

class JoystickBodyTest : public PlayerWorld {
protected:
    void SetUp() override { Boot(false); }
};

TEST_F(JoystickBodyTest, TheBodySitsOnThePlayerWithItsOwnWalkOff) {
    game::PlayerController* controller = game::PlayerController::ExistingInstance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(&controller->Owner(), &player->Owner());
    ASSERT_TRUE(controller->playerCollision);
    ASSERT_TRUE(controller->playerMovement);
    ASSERT_TRUE(controller->playerAnimator);
    EXPECT_EQ(controller->playerCollision->Controller(), controller);
    EXPECT_FALSE(controller->playerMovement->IsEnabled());
}

TEST_F(JoystickBodyTest, MoveDirectionThresholdAndCameraForward) {
    game::PlayerMovement* movement = game::PlayerController::ExistingInstance()->playerMovement.Get();
    struct Case {
        engine::Vec2 stick;
        bool cameraForward;
        engine::Vec3 expected;
    } cases[] = {
        {{0.1f, 0}, false, {0, 0, 0}},           // at the threshold: nothing
        {{0.06f, 0.08f}, false, {0, 0, 0}},      // length 0.1
        {{0.1001f, 0}, false, {0.1001f, 0, 0}},  // just over
        {{0, 1}, false, {0, 0, 1}},              // world axes
        {{0, 1}, true, {1, 0, 0}},               // the camera's flattened forward (it faces +X, pitched down)
        {{1, 0}, true, {0, 0, -1}},              // and its right
    };
    player->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
    // Looking 60 degrees down, the camera's forward keeps only cos 60 = 0.5 of its length once
    // flattened. The expected length of 1 means it has to be normalised again, or steep views
    // would slow the walk.
    On<game::DesktopPlayerCameraController>()->SetPitch(60);
    Frames(2);
    for (const Case& c : cases) {
        movement->useCameraDirectionAsForward = c.cameraForward;
        const engine::Vec3 m = movement->MoveDirection(c.stick);
        EXPECT_NEAR(glm::length(m - c.expected), 0.0f, 1e-3f)
            << c.stick.x << "," << c.stick.y << c.cameraForward;
    }
}

TEST_F(JoystickBodyTest, AStepMovesWithoutAnAgentAndTurnsTowardsTheMotion) {
    game::PlayerMovement* movement = game::PlayerController::ExistingInstance()->playerMovement.Get();
    movement->useCameraDirectionAsForward = false;
    engine::SceneObject& body = E().CreateObject("Body");
    auto& standalone = body.AddComponent<game::PlayerMovement>();
    standalone.Initialize(nullptr);
    standalone.MoveStep({1, 0}, 0.1f);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.5f, 1e-5f);  // 5 units per second
    EXPECT_GT(glm::dot(body.GetTransform().Forward(), engine::Vec3{1, 0, 0}), 0.5f);
    // A stick of 0.05 is under the 0.1 threshold, so the position stays at 0.5.
    standalone.MoveStep({0.05f, 0}, 0.1f);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.5f, 1e-5f);
}

TEST_F(JoystickBodyTest, TheSpeedBlendMeasuresFromTheOriginOnItsFirstFrame) {
    engine::SceneObject& body = E().CreateObject("Animated");
    // Starting at x = 3 makes the first step count as 3 units of motion, as the previous position
    // begins at the origin.
    body.GetTransform().SetPosition({3, 0, 0});
    body.AddComponent<engine::Animator>();
    auto& animator = body.AddComponent<game::PlayerAnimator>();
    animator.Initialize(nullptr);
    animator.Step(0.05f);
    // Target min(3 x 10, 1) = 1, blended by 0.5.
    EXPECT_NEAR(animator.BlendTreeSpeed(), 0.5f, 1e-5f);
    EXPECT_NEAR(body.Get<engine::Animator>()->GetFloat("Speed"), 0.5f, 1e-5f);
    animator.Step(0.05f);  // standing still: back towards 0
    EXPECT_NEAR(animator.BlendTreeSpeed(), 0.25f, 1e-5f);
    body.GetTransform().SetPosition({3.01f, 0, 0});
    // The target follows distance: 0.01 x 10 = 0.1. The share covered grows with the frame time,
    // half at 0.05 seconds and all of it at 0.2, so nothing of the old 0.25 remains.
    animator.Step(0.2f);  // the whole way to the target 0.1
    EXPECT_NEAR(animator.BlendTreeSpeed(), 0.1f, 1e-4f);
}

}  // namespace
}  // namespace player_tests
