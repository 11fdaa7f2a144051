/*
 * These tests boot a player world, direct its cameras and check which virtual camera ranks highest
 * after some frames or game time. Targets are either queued as timed shots or set until removed;
 * both use temporary cameras, and the first-person default takes over again when no target is
 * left. Most changes are checked only after a frame has run. The last three tests leave the
 * director's targets aside and check objects that turn with the camera or away from the player.
 */
#include "PlayerWorld.h"

#include "engine/camera/CameraBrain.h"
#include "game/player/PlayerController.h"
#include "game/ui/AlwaysLookPlayer.h"
#include "game/ui/LookAtTransform.h"

namespace player_tests {
namespace {

class CameraDirectorTest : public PlayerWorld {
protected:
    // The world has to be booted first, since the game manager that holds the director comes from
    // it. A failed assertion here also keeps the test body from running with a null director.
    void SetUp() override {
        Boot(false);
        director = game::GameManager::Instance()->cameraManager.Get();
        ASSERT_NE(director, nullptr);
    }
    engine::SceneObject& Target(const char* name, engine::Vec3 at) {
        engine::SceneObject& o = E().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    engine::VirtualCamera* Live() { return engine::VirtualCamera::Highest(); }

    game::CameraManager* director = nullptr;
};

TEST_F(CameraDirectorTest, ByDefaultTheFirstPersonCameraIsLiveAndTargetsThePlayer) {
    ASSERT_TRUE(director->mainCameraBrain);
    EXPECT_EQ(director->MainCameraObject()->Name(), "Main Camera");
    EXPECT_EQ(Live(), director->defaultVirtualCamera.Get());
    EXPECT_TRUE(director->IsPlayerTargeted());
    EXPECT_EQ(director->defaultVirtualCamera->Follow(),
              &game::PlayerController::ExistingInstance()->GetTransform());
    EXPECT_FALSE(director->CheckForCameraBrain());
    // The main camera sits at the player's eye.
    const engine::Vec3 eye = director->MainCameraObject()->GetTransform().Position();
    // Measured from the player's own position, so the height at which the player was placed does
    // not matter.
    EXPECT_NEAR(eye.y - Position().y, 1.62f, 1e-3f);
}

TEST_F(CameraDirectorTest, ThreeShotsPlayInTurnThenThePlayerCameraReturns) {
    engine::SceneObject& a = Target("A", {3, 0, 3});
    engine::SceneObject& b = Target("B", {-3, 0, 3});
    engine::SceneObject& c = Target("C", {0, 0, -3});
    std::vector<std::pair<std::string, double>> done;
    // Builds a completion callback that records its name and the game time. `name` is captured by
    // value because the outer parameter is gone by the time the callback runs.
    auto note = [&](const char* name) {
        return [&, name] { done.push_back({name, E().GetTime().gameTime}); };
    };
    const double start = E().GetTime().gameTime;
    // A shot lasts 1 s plus its own delay: A ends at 1.5 s, B at 1.5 + 1.0 = 2.5 s and C at 2.5 +
    // 1.25 = 3.75 s. The checks below fall at about 1.2, 1.6, 2.6 and 4.0 s, each inside the
    // stretch it is about.
    director->AddCameraTarget(&a.GetTransform(), note("A"), 0.5f);
    director->AddCameraTarget(&b.GetTransform(), note("B"), 0.0f);
    director->AddCameraTarget(&c.GetTransform(), note("C"), 0.25f);
    Frames(1);
    EXPECT_EQ(Live()->Follow(), &a.GetTransform());
    EXPECT_FALSE(director->IsPlayerTargeted());
    // The first shot has left the queue to go live; only B and C still wait.
    EXPECT_EQ(director->QueuedShots(), 2u);
    RunFor(1.2);
    EXPECT_EQ(Live()->Follow(), &a.GetTransform()) << "held through its delay";
    RunFor(0.4);
    EXPECT_EQ(Live()->Follow(), &b.GetTransform());
    RunFor(1.0);
    EXPECT_EQ(Live()->Follow(), &c.GetTransform());
    RunFor(1.4);
    EXPECT_EQ(Live(), director->defaultVirtualCamera.Get());
    EXPECT_TRUE(director->IsPlayerTargeted());
    ASSERT_EQ(done.size(), 3u);
    // Each completion comes 1 s into its shot; shots follow one another after their delays.
    EXPECT_NEAR(done[0].second - start, 1.0, 0.05);
    EXPECT_NEAR(done[1].second - start, 2.5, 0.05);
    EXPECT_NEAR(done[2].second - start, 3.5, 0.05);
    RunFor(1.2);
    EXPECT_EQ(director->Owner().FindChild(game::kTargetedVirtualCameraTemplate), nullptr)
        << "temporary cameras are gone 1.1 s after they are left";
}

TEST_F(CameraDirectorTest, RemovingATargetOnlyActsOnTheOneFollowed) {
    engine::SceneObject& a = Target("A", {3, 0, 3});
    engine::SceneObject& other = Target("Other", {0, 0, 0});
    // A target set this way has no duration and is followed until it is removed.
    director->SetCameraTarget(&a.GetTransform());
    Frames(1);
    EXPECT_EQ(Live()->Follow(), &a.GetTransform());
    // Naming a target that is not being followed must change nothing, so a late removal cannot end
    // someone else's shot.
    director->RemoveCameraTarget(&other.GetTransform());
    Frames(1);
    EXPECT_EQ(Live()->Follow(), &a.GetTransform());
    director->RemoveCameraTarget(&a.GetTransform());
    Frames(1);
    EXPECT_EQ(Live(), director->defaultVirtualCamera.Get());
    RunFor(1.2);
    EXPECT_EQ(director->ActiveTargetCamera(), nullptr);
}

TEST_F(CameraDirectorTest, ActivatingNoneWhileTheDefaultIsLiveKeepsItLive) {
    // Null means back to the default camera. As that is the one already live, it must not be
    // switched off as the camera being left.
    director->ActivateVirtualCamera(nullptr);
    Frames(1);
    EXPECT_EQ(Live(), director->defaultVirtualCamera.Get());
    EXPECT_TRUE(director->defaultVirtualCamera->Owner().IsActiveSelf());
}

TEST_F(CameraDirectorTest, AnotherCameraSwitchedOnLaterWinsAtEqualPriority) {
    engine::SceneObject& desk = E().CreateObject("Desk Camera");
    // Switched off before the component is added, so the camera cannot compete until it is
    // activated.
    desk.SetActive(false);
    auto& camera = desk.AddComponent<game::VirtualCamera>();
    // With equal priorities only the order of switching on can decide, which is what this test is
    // about.
    camera.priority = director->defaultVirtualCamera->priority;
    director->ActivateVirtualCamera(&camera);
    Frames(1);
    EXPECT_EQ(Live(), &camera);
    EXPECT_TRUE(director->defaultVirtualCamera->Owner().IsActiveSelf()) << "the previous camera is left on";
    EXPECT_FALSE(director->IsPlayerTargeted());
    // Returning switches the desk camera off. The default was on all along and wins again for lack
    // of a rival.
    director->ActivateVirtualCamera(nullptr);
    Frames(1);
    EXPECT_EQ(Live(), director->defaultVirtualCamera.Get());
    EXPECT_FALSE(desk.IsActiveSelf());
}

TEST_F(CameraDirectorTest, LookAtTransformWithEveryAxisFixedKeepsItsStartingOrientation) {
    engine::SceneObject& sign = Target("Sign", {2, 1, 2});
    sign.GetTransform().SetRotation(engine::math::Euler(10, 40, 5));
    const engine::Quat start = sign.GetTransform().Rotation();
    auto& look = sign.AddComponent<game::LookAtTransform>();
    look.fixedXAxis = look.fixedYAxis = look.fixedZAxis = true;
    // The camera turns with the player, so any axis that was not really held would show up as a
    // change.
    player->GetTransform().SetRotation(engine::math::Euler(0, 70, 0));
    Frames(2);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(sign.GetTransform().Rotation(), start)), 1.0f, 1e-4f);
}

TEST_F(CameraDirectorTest, LookAtTransformFacesTheWayTheCameraFaces) {
    engine::SceneObject& label = Target("Label", {0, 1, 4});
    label.AddComponent<game::LookAtTransform>().flipXAxis = true;
    // A turn of 30 degrees makes the camera's direction differ from the label's initial one, so
    // the match below cannot come about by itself. The label takes on the camera's direction
    // instead of pointing at it.
    player->GetTransform().SetRotation(engine::math::Euler(0, 30, 0));
    Frames(2);
    const engine::Vec3 cameraForward = director->MainCameraObject()->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(label.GetTransform().Forward(), cameraForward), 1.0f, 1e-3f);
    // The flip is a mirrored x scale and leaves the direction checked above untouched.
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, -1.0f);
}

TEST_F(CameraDirectorTest, AlwaysLookPlayerTurnsAwayAlongTheGround) {
    engine::SceneObject& sign = Target("Sign", {0, 3, 5});
    sign.AddComponent<game::AlwaysLookPlayer>();
    player->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    // From the player at the origin to the sign is (0, 3, 5). Dropping the height leaves (0, 0,
    // 5), so the sign faces along +z without tilting.
    EXPECT_NEAR(glm::dot(sign.GetTransform().Forward(), engine::Vec3{0, 0, 1}), 1.0f, 1e-4f);
    // Directly below the sign the horizontal offset is zero and has no direction to normalise, so
    // a fixed rotation is expected instead.
    player->GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(std::abs(glm::dot(sign.GetTransform().Rotation(), engine::Quat{1, 0, 0, 0})), 1.0f, 1e-5f)
        << "no horizontal distance: identity";
}

}  // namespace
}  // namespace player_tests
