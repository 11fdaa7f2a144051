/*
 * Checks desktop play from raw input to result: keys and mouse motion go into the input queue,
 * frames run, and the player's position, velocity, pitch, yaw and events are compared with
 * worked-out values. The fixture boots the shared player room with touch off. Queued input has no
 * effect until a frame runs, which is why queueing and stepping alternate. Expected values rest on
 * frames of 1/60 second, except where a test passes its own frame time.
 */
#include "PlayerWorld.h"

#include "engine/physics/CharacterController.h"
#include "game/core/SettingsKeys.h"
#include "game/player/DesktopPlayerKeyAdapter.h"
#include "game/player/InteractionUIManager.h"
#include "game/ui/UIManager.h"

namespace player_tests {
namespace {

using engine::KeyCode;

class DesktopSchemeTest : public PlayerWorld {
protected:
    void SetUp() override { Boot(false); }
};

TEST_F(DesktopSchemeTest, TheDesktopComponentsAreOnAndTheTouchOnesOff) {
    EXPECT_FALSE(player->IsMobileScheme());
    EXPECT_TRUE(On<game::DesktopPlayerInputManager>()->IsEnabled());
    EXPECT_TRUE(On<game::DesktopPlayerMovementController>()->IsEnabled());
    EXPECT_TRUE(On<game::DesktopPlayerCameraController>()->IsEnabled());
    EXPECT_FALSE(On<game::MobilePlayerInputManager>()->IsEnabled());
    EXPECT_FALSE(On<game::MobilePlayerMovementController>()->IsEnabled());
    EXPECT_FALSE(On<game::MobilePlayerCameraController>()->IsEnabled());
}

TEST_F(DesktopSchemeTest, WalkingForwardFollowsTheBodysHeadingAndStopsAtTheWall) {
    ASSERT_TRUE(Movement()->IsGrounded());
    const engine::Vec3 start = Position();
    input->QueueKey(KeyCode::W, true);
    RunFor(1.0);
    // The axis climbs evenly from 0 to 1, which costs half of the ramp's time in distance: 4.5 x
    // (1 - 1/6) = 3.75 units in the first second.
    const engine::Vec3 walked = Position() - start;
    // 4.5 units per second once the axis has ramped up (a third of a second).
    EXPECT_NEAR(walked.z, 4.5f * (1.0f - 1.0f / 6.0f), 0.15f);
    EXPECT_NEAR(walked.x, 0.0f, 1e-3f);
    EXPECT_NEAR(walked.y, 0.0f, 0.05f);
    // W is still down. Unhindered, three seconds would carry the body 4.5 x (3 - 1/6) = 12.75
    // units, so a stop near 5.2 comes from the wall.
    RunFor(2.0);
    // The wall's near face is at z = 5.5; the capsule's radius keeps the body short of it.
    EXPECT_LT(Position().z, 5.5f - 0.3f + 0.02f);
    EXPECT_GT(Position().z, 5.0f);
    input->QueueKey(KeyCode::W, false);

    // Turned right by a quarter, forward is +X.
    player->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
    const engine::Vec3 turned = Position();
    input->QueueKey(KeyCode::UpArrow, true);
    RunFor(0.5);
    EXPECT_GT(Position().x - turned.x, 1.0f);
    EXPECT_NEAR(Position().z, turned.z, 0.02f);
}

TEST_F(DesktopSchemeTest, JumpRules) {
    struct Case {
        const char* name;
        bool canMove;
        float startHeight;  // above the floor
        bool jumps;
    } cases[] = {
        {"on the ground", true, 0.0f, true},
        {"in the air", true, 3.0f, false},
        {"while the player cannot move", false, 0.0f, false},
    };
    // The cases share one player, so each starts by undoing the last: movement on, a new place,
    // then two frames to bring the grounded state up to date. Only then is the case's own setting
    // applied, as a frozen player would not be moved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetIsCanMove(true);
        player->GetTransform().SetPosition({0, c.startHeight, 0});
        Frames(2);
        player->SetIsCanMove(c.canMove);
        const float before = Position().y;
        Press(KeyCode::Space);
        // Press runs exactly one frame, so this is the speed at the end of the jump frame: 4.20 -
        // 0.16 = 4.04 when the jump takes place.
        const float vy = Movement()->Velocity().y;
        if (c.jumps) {
            // sqrt(0.9 x 2 x 9.81) = 4.2 units per second, less one frame of gravity.
            EXPECT_NEAR(vy, std::sqrt(0.9f * 2 * 9.81f) - 9.81f / 60.0f, 1e-3f);
            RunFor(0.3);
            EXPECT_GT(Position().y, before + 0.5f);
        } else {
            EXPECT_LT(vy, 0.0f);
        }
        if (!c.canMove) {
            RunFor(0.5);
            EXPECT_FLOAT_EQ(Position().y, before) << "a player that cannot move does not fall either";
        }
        // A full jump lasts 2 x 4.2 / 9.81 = 0.86 seconds and a fall from 3 units 0.78, so two
        // seconds cover both.
        RunFor(2.0);  // land
    }
}

TEST_F(DesktopSchemeTest, GroundedMeansTouchingAndPressingSpaceAgainClimbsNoHigher) {
    const float floorY = Position().y;
    ASSERT_TRUE(Movement()->IsGrounded());
    // From rest, one frame of falling covers only about 9.81 / 3600 = 0.003 units, so even at 0.06
    // the body is still off the floor when it is checked.
    for (float above : {0.06f, 0.1f, 0.19f, 0.5f}) {
        SCOPED_TRACE(above);
        player->GetTransform().SetPosition({0, floorY + above, 0});
        Frames(1);
        EXPECT_FALSE(Movement()->IsGrounded());
        RunFor(1.0);
        EXPECT_TRUE(Movement()->IsGrounded());
    }

    // Returns the highest point above the floor over 120 frames with Space pressed on every n-th
    // frame. Frame 0 matches for any n, so each run begins with a jump. Space is released after
    // every frame, which makes a later press a fresh one.
    auto peakOf = [&](int pressEveryFrames) {
        float peak = Position().y;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame % pressEveryFrames == 0) input->QueueKey(KeyCode::Space, true);
            Frames(1);
            input->QueueKey(KeyCode::Space, false);
            peak = std::max(peak, Position().y);
        }
        RunFor(1.0);
        return peak - floorY;
    };
    // 1000 is more than the 120 frames, so only frame 0 presses. The peak is v x v / 2g = 17.66 /
    // 19.62 = 0.9, the jump height itself.
    const float single = peakOf(1000);
    EXPECT_NEAR(single, 0.9f, 0.05f);
    for (int every : {2, 3, 5, 8}) EXPECT_LE(peakOf(every), single + 1e-3f) << "Space every " << every;
}

TEST_F(DesktopSchemeTest, TheDefaultJumpReachesSevenPointSixSevenUnitsPerSecond) {
    // This controller belongs to no object and is only read for its field defaults; the scene's
    // player is built with a lower jump and a slower walk.
    game::PlayerMovementController defaults;
    EXPECT_FLOAT_EQ(defaults.jumpHeight, 3.0f);
    EXPECT_FLOAT_EQ(defaults.movementSpeed, 10.0f);
    Movement()->jumpHeight = defaults.jumpHeight;
    input->QueueKey(KeyCode::Space, true);
    Frames(1);
    // One frame of gravity is added back to get the take-off speed: sqrt(3 x 2 x 9.81) = 7.672.
    EXPECT_NEAR(Movement()->Velocity().y + 9.81f / 60.0f, 7.672f, 1e-3f);
}

TEST_F(DesktopSchemeTest, DesktopAxesAtOneWalkAtTheDefaultTenUnitsPerSecond) {
    Movement()->movementSpeed = 10.0f;
    input->QueueKey(KeyCode::D, true);
    RunFor(0.5);  // past the ramp
    const float x = Position().x;
    RunFor(0.5);
    EXPECT_NEAR(Position().x - x, 5.0f, 0.05f);
}

TEST_F(DesktopSchemeTest, PitchIsClampedAndTheMouseDoesNotLookWhileThePlayerIsFrozen) {
    game::PlayerCameraController* look = Look();
    ASSERT_NE(look, nullptr);
    // The steps run in order on one camera, each starting from the pitch the last one left. From
    // 0, -200 px is -20 on the axis, so +30 degrees; -2000 px would add 300 and stops at 90. The
    // last step adds 60 to -90 and gives -30, which also shows that motion made while frozen is
    // not saved up.
    struct Step {
        float mouseDy;  // pixels, y up
        bool canMove;
        float pitch;
        float appliedPitch;
    } steps[] = {
        // Mouse Y axis = dy x 0.1; pitch -= axis x 90 x (1/60).
        {-200, true, 30, 30},    // mouse down looks down
        {-2000, true, 90, 90},   // straight down is the limit
        {4000, true, -90, -90},  // straight up too
        // A frozen player has a free cursor: the mouse points, it does not look.
        {-400, false, -90, -90},
        {-400, true, -30, -30},  // looks again once the player may move
    };
    for (const Step& s : steps) {
        player->SetIsCanMove(s.canMove);
        input->QueueMouseMotion({0, s.mouseDy});
        Frames(1);
        EXPECT_NEAR(look->Pitch(), s.pitch, 1e-3f) << s.mouseDy;
        float shown = engine::math::EulerAngles(look->GetTransform().LocalRotation()).x;
        // Pitch is signed, but the angle read back may run from 0 to 360: 330 stands for -30.
        if (shown > 180) shown -= 360;
        EXPECT_NEAR(shown, s.appliedPitch, 1e-2f) << s.mouseDy;
    }
}

TEST_F(DesktopSchemeTest, MouseXTurnsTheBodyOnlyWhileThePlayerCanMove) {
    const float yaw = player->GetTransform().EulerAngles().y;
    input->QueueMouseMotion({600, 0});  // 60 on the axis: 60 x 90 x (1/60 s) = 90 degrees
    Frames(1);
    EXPECT_NEAR(engine::math::DeltaAngle(yaw, player->GetTransform().EulerAngles().y), 90.0f, 1e-2f);
    player->SetIsCanMove(false);
    input->QueueMouseMotion({600, 0});
    Frames(1);
    EXPECT_NEAR(engine::math::DeltaAngle(yaw, player->GetTransform().EulerAngles().y), 90.0f, 1e-2f);
}

// The saved sensitivity scales the turn, and the frame rate does not: 400 px at sensitivity s turn
// 400 x 0.1 x s / 60 degrees whatever the frame time.
TEST_F(DesktopSchemeTest, TheMouseTurnFollowsTheSavedSensitivityAndNotTheFrameRate) {
    const float sensitivities[] = {20, 90, 135};
    const float frameTimes[] = {1.0f / 30, 1.0f / 60, 1.0f / 144};
    for (float s : sensitivities) {
        game::SettingsKeys::SetMouseSensitivity(s);
        for (float dt : frameTimes) {
            SCOPED_TRACE(testing::Message() << "sensitivity " << s << ", frame " << dt);
            const float yaw = player->GetTransform().EulerAngles().y;
            // Six moves of 400 px in all, one per frame.
            for (int i = 0; i < 6; ++i) {
                input->QueueMouseMotion({400.0f / 6, 0});
                E().Frame(dt);
            }
            const float turned = engine::math::DeltaAngle(yaw, player->GetTransform().EulerAngles().y);
            // Sensitivities 20, 90 and 135 give 13.3, 60 and 90 degrees, all below 180, where the
            // signed difference between two yaws is unambiguous.
            EXPECT_NEAR(turned, 400 * 0.1f * s / 60, 1e-2f);
        }
    }
}

TEST_F(DesktopSchemeTest, TheCursorLocksOnTheFirstFrameAndLeftAltTogglesIt) {
    EXPECT_EQ(engine::Input::CursorLockState(), engine::CursorLockMode::Locked);
    auto* look = On<game::DesktopPlayerCameraController>();
    const bool expected[] = {false, true, false, true};
    for (bool locked : expected) {
        // Press queues the release after its frame, so the next Press delivers that release and a
        // new press in one frame. This still has to count as a fresh key-down.
        Press(KeyCode::LeftAlt);
        EXPECT_EQ(look->IsCursorLocked(), locked);
        EXPECT_EQ(engine::Input::CursorLockState() == engine::CursorLockMode::Locked, locked);
    }
    Press(KeyCode::RightAlt);
    EXPECT_TRUE(look->IsCursorLocked()) << "only Left Alt toggles";
}

TEST_F(DesktopSchemeTest, InteractAndDropKeysReachTheirListeners) {
    auto* desktop = On<game::DesktopPlayerInputManager>();
    int started = 0, finished = 0, dropped = 0;
    desktop->OnInteractPerformStarted.Subscribe([&] { ++started; });
    desktop->OnInteractPerformFinished.Subscribe([&] { ++finished; });
    desktop->OnDropPerformed.Subscribe([&] { ++dropped; });
    input->QueueKey(KeyCode::E, true);
    Frames(3);
    EXPECT_EQ(started, 1) << "once, when E goes down";
    input->QueueKey(KeyCode::E, false);
    Frames(1);
    EXPECT_EQ(finished, 1);
    Press(KeyCode::G);
    Frames(1);
    EXPECT_EQ(dropped, 1);
}

TEST_F(DesktopSchemeTest, CannotMoveSwitchesTheCapsuleAndTheDotOff) {
    engine::SceneObject& screen = E().CreateObject("Main Screen");
    auto& interactionUi = screen.AddComponent<game::InteractionUIManager>();
    // The bare room has no gameplay screen, so the interaction UI and its dot are made here and
    // hooked up by hand.
    game::UIManager::Instance()->InteractionUIManager = &interactionUi;
    engine::SceneObject& dot = E().CreateObject("Dot", &screen);
    interactionUi.dotObject = &dot;
    std::vector<bool> heard;
    player->OnIsCanMoveChanged.Subscribe([&](bool v) { heard.push_back(v); });
    player->SetIsCanMove(false);
    EXPECT_FALSE(player->IsCanMove());
    EXPECT_FALSE(On<engine::CharacterController>()->IsEnabled());
    EXPECT_FALSE(dot.IsActiveSelf());
    const engine::Vec3 frozen = Position();
    input->QueueKey(KeyCode::W, true);
    RunFor(0.5);
    EXPECT_EQ(Position(), frozen);
    player->SetIsCanMove(true);
    EXPECT_TRUE(On<engine::CharacterController>()->IsEnabled());
    EXPECT_TRUE(dot.IsActiveSelf());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(DesktopSchemeTest, KeyAdapterModes) {
    struct Case {
        bool down, up;
        int pressFrames;  // held this many frames, then released
        int expected;
    } cases[] = {
        {true, false, 3, 1},   // on the press
        {false, true, 3, 1},   // on the release
        {true, true, 3, 1},    // down wins when both are set
        {false, false, 3, 3},  // every frame it is held
    };
    for (const Case& c : cases) {
        engine::SceneObject& object = E().CreateObject("Adapter");
        auto& adapter = object.AddComponent<game::DesktopPlayerKeyAdapter>();
        adapter.keyCode = KeyCode::F;
        adapter.isGetKeyDown = c.down;
        adapter.isGetKeyUp = c.up;
        int count = 0;
        adapter.OnInputPerformed.Subscribe([&] { ++count; });
        input->QueueKey(KeyCode::F, true);
        Frames(c.pressFrames);
        input->QueueKey(KeyCode::F, false);
        Frames(2);
        EXPECT_EQ(count, c.expected) << c.down << c.up;
        // The listener holds a reference to this pass's count, so the adapter must go before count
        // does; left alive, it would also react to F in the next case.
        E().DestroyNow(&object);
    }
}

}  // namespace
}  // namespace player_tests
