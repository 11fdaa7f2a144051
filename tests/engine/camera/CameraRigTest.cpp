/*
 * Checks which virtual camera drives the main camera and what this does to its position, direction
 * and field of view. The fixture adds the camera rig service and puts a brain on the main camera.
 * A test then makes virtual cameras, lets frames run and reads the outcome back from the brain, so
 * each expectation comes after a call to Frames or RunFor.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using engine::CameraBrain;
using engine::VirtualCamera;

class CameraRigTest : public testing_support::EngineTest {
protected:
    CameraRigTest() {
        E().AddService(std::make_unique<engine::CameraRig>());
        engine::SceneObject& main = E().CreateObject("Main Camera");
        main.AddComponent<engine::Camera>();
        brain = &main.AddComponent<CameraBrain>();
        // The waits in the tests are measured against this half second: 0.6 s outlasts a blend and
        // 0.25 s stops in its middle.
        brain->defaultBlendTime = 0.5f;
    }
    // Cameras made without a priority tie at 10, which leaves the order of enabling to decide
    // between them.
    VirtualCamera& MakeCamera(const char* name, engine::Vec3 position, int priority = 10) {
        engine::SceneObject& object = E().CreateObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    engine::Vec3 BrainPosition() { return brain->GetTransform().Position(); }
    CameraBrain* brain;
};

TEST_F(CameraRigTest, TheFirstLiveCameraIsCutToAndHigherPriorityWins) {
    VirtualCamera& a = MakeCamera("A", {1, 0, 0}, 10);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_EQ(BrainPosition(), (engine::Vec3{1, 0, 0}));
    VirtualCamera& b = MakeCamera("B", {5, 0, 0}, 20);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    // The switch from A to B blends, while A, with no live camera before it, was in place after a
    // single frame.
    EXPECT_TRUE(brain->IsBlending());
    RunFor(0.6);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(BrainPosition().x, 5.0f, 1e-4f);
    MakeCamera("C", {9, 0, 0}, 15);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b) << "a lower priority camera does not take over";
}

TEST_F(CameraRigTest, AmongEqualPrioritiesTheMostRecentlyEnabledWins) {
    VirtualCamera& a = MakeCamera("A", {1, 0, 0});
    VirtualCamera& b = MakeCamera("B", {2, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    a.Owner().SetActive(false);
    a.Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    // Disabling just the component takes the camera out of the choice, as deactivating its object
    // would.
    a.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
}

TEST_F(CameraRigTest, ABlendEasesFromTheOldViewToTheNew) {
    MakeCamera("A", {0, 0, 0});
    Frames(1);
    MakeCamera("B", {10, 0, 0});
    RunFor(0.25);  // half of the blend
    // The tolerance is wide because the easing curve and the frame steps shift the midpoint a
    // little. The two bounds below rule out a cut to B and a blend that has not begun.
    EXPECT_NEAR(BrainPosition().x, 5.0f, 0.8f);
    EXPECT_GT(BrainPosition().x, 0.5f);
    EXPECT_LT(BrainPosition().x, 9.5f);
}

TEST_F(CameraRigTest, FollowAndLookAtPlaceTheCamera) {
    engine::SceneObject& target = E().CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 10});
    target.GetTransform().SetRotation(engine::math::Euler(0, 90, 0));  // facing +X
    VirtualCamera& camera = MakeCamera("Shot", {0, 0, 0});
    camera.body = VirtualCamera::Body::Follow;
    camera.aim = VirtualCamera::Aim::LookAt;
    // The offset turns with the target. At a heading of +X, -4 along forward becomes -4 on X, and
    // 2 up stays 2 on Y.
    camera.followOffset = {0, 2, -4};
    camera.SetFollow(&target.GetTransform());
    camera.SetLookAt(&target.GetTransform());
    Frames(1);
    // Behind the target along its heading: 4 units towards -X, 2 up.
    EXPECT_NEAR(BrainPosition().x, -4.0f, 1e-3f);
    EXPECT_NEAR(BrainPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(BrainPosition().z, 10.0f, 1e-3f);
    const engine::Vec3 forward = brain->GetTransform().Forward();
    // From the camera at (-4, 2, 10) to the target at (0, 0, 10) the direction is (4, -2, 0). A
    // dot product of 1 between unit vectors means they point the same way.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(engine::Vec3{4, -2, 0})), 1.0f, 1e-3f);
}

TEST_F(CameraRigTest, WithNothingLiveTheCameraStaysPut) {
    brain->GetTransform().SetPosition({3, 3, 3});
    Frames(2);
    EXPECT_EQ(BrainPosition(), (engine::Vec3{3, 3, 3}));
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraRigTest, TheLensFollowsTheLiveCamera) {
    VirtualCamera& a = MakeCamera("A", {0, 0, 0});
    // Set before the first frame, so the view is taken over with this lens already in place.
    a.fieldOfView = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(brain->Get<engine::Camera>()->fieldOfView, 40.0f);
}

}  // namespace
