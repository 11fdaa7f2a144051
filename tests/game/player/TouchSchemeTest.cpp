/*
 * Checks the touch scheme at two levels. Some tests queue finger events and let TouchManager sort
 * them into slots and pass them on; others call the handlers of MobilePlayerInputManager directly,
 * to give exact movements. The results are read from the look and move inputs, the events raised
 * or the player's own motion. The joystick's deflection is set by code.
 */
#include "PlayerWorld.h"

#include "game/core/GameSettingsData.h"

namespace player_tests {
namespace {

using engine::InputEvent;
using engine::Vec2;

class TouchSchemeTest : public PlayerWorld {
protected:
    void SetUp() override {
        Boot(true);
        touch = E().FindFirst<game::TouchManager>();
        mobile = On<game::MobilePlayerInputManager>();
        joystick = E().FindFirst<testkit::TestJoystick>();
        ASSERT_NE(touch, nullptr);
        ASSERT_NE(mobile, nullptr);
        ASSERT_NE(joystick, nullptr);
        // On a 1000 x 1000 screen a pixel is a thousandth of each side, so the area limits read
        // directly: x = 600 is 0.6 of the width.
        input->SetScreenSize(1000, 1000);
    }
    void Finger(InputEvent::Kind kind, int id, Vec2 at) { input->QueueFinger(kind, id, at); }

    game::TouchManager* touch = nullptr;
    game::MobilePlayerInputManager* mobile = nullptr;
    testkit::TestJoystick* joystick = nullptr;
};

TEST_F(TouchSchemeTest, TheTouchComponentsAreOnAndTheDesktopOnesOff) {
    EXPECT_TRUE(player->IsMobileScheme());
    EXPECT_TRUE(mobile->IsEnabled());
    EXPECT_FALSE(On<game::DesktopPlayerInputManager>()->IsEnabled());
    EXPECT_FALSE(On<game::DesktopPlayerMovementController>()->IsEnabled());
    EXPECT_EQ(mobile->Joystick(), joystick);
}

TEST_F(TouchSchemeTest, ADestroyedJoystickIsLetGo) {
    joystick->value = {0, 1};
    Frames(1);
    EXPECT_NE(mobile->VerticalInput, 0.0f);
    // The input manager has already been reading this joystick, so it has to notice the
    // destruction and answer with null, not with a dangling pointer.
    engine::DestroyNow(&joystick->Owner());
    EXPECT_EQ(mobile->Joystick(), nullptr);
    Frames(2);  // the input and the movement read no joystick, and do not crash
}

// Needs no player, as the check is a static function of a point and the screen size. The left edge
// belongs to the area, the limits in y do not.
TEST(TurnArea, Bounds) {
    struct Case {
        Vec2 at;
        bool inside;
    } cases[] = {
        {{600, 500}, true},      // x = 0.6 w exactly is in
        {{599.9f, 500}, false},  //
        {{999, 500}, true},      //
        {{700, 850}, false},     // y = 0.85 h exactly is out
        {{700, 849.9f}, true},   //
        {{700, 75}, false},      // y = 0.075 h exactly is out
        {{700, 75.1f}, true},    //
        {{300, 500}, false},     // left part: the joystick side
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::MobilePlayerInputManager::InTurnArea(c.at, 1000, 1000), c.inside)
            << c.at.x << "," << c.at.y;
}

TEST_F(TouchSchemeTest, LookThresholdAndConditions) {
    // Read from the settings, so the expected look follows the tuned value: a drag of 2 gives 2 x
    // sensitivity.
    const float sensitivity = game::GameSettingsData::Instance().turnSensitivity;
    struct Case {
        const char* name;
        bool touched, inTurnArea, canMove;
        Vec2 delta;
        Vec2 look;
    } cases[] = {
        {"a drag over the threshold looks", true, true, true, {2, -1}, {2 * sensitivity, -1 * sensitivity}},
        {"exactly 0.1 is too little", true, true, true, {0.1f, 0}, {0, 0}},
        {"just over 0.1 looks", true, true, true, {0.1001f, 0}, {0.1001f * sensitivity, 0}},
        {"a diagonal under 0.1 is too little", true, true, true, {0.07f, 0.07f}, {0, 0}},
        {"outside the turn area", true, false, true, {5, 5}, {0, 0}},
        {"without a touch", false, true, true, {5, 5}, {0, 0}},
        {"while the player cannot move", true, true, false, {5, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the touch of the previous case, which would otherwise still count in the case
        // without one. The begin must come before the move, since it decides whether the move is
        // heard.
        mobile->OnTouchEndOverUI();
        player->SetIsCanMove(c.canMove);
        if (c.touched) mobile->OnTouchBeginOverUI(c.inTurnArea ? Vec2{800, 500} : Vec2{200, 500});
        // The threshold applies to the length: (0.07, 0.07) is 0.099 long and is ignored.
        mobile->OnTouchMoveScreen(c.delta);
        EXPECT_NEAR(mobile->MouseXInput, c.look.x, 1e-6f);
        EXPECT_NEAR(mobile->MouseYInput, c.look.y, 1e-6f);
    }
}

TEST_F(TouchSchemeTest, AFingerLiftedStopsLookingAndInteractingUntilANewTouch) {
    int resets = 0;
    mobile->OnInteractReset.Subscribe([&] { ++resets; });
    // The button starts an interaction; lifting the finger has to end it and raise the reset once.
    mobile->OnClickedInteractPerformButton();
    EXPECT_TRUE(mobile->IsInteractPerforming());
    mobile->OnTouchBeginOverUI({800, 500});
    mobile->OnTouchMoveScreen({3, 0});
    EXPECT_NE(mobile->MouseXInput, 0.0f);
    mobile->OnTouchEndOverUI();
    EXPECT_FALSE(mobile->IsTouched());
    EXPECT_FALSE(mobile->IsTouchedOnTurnArea());
    EXPECT_EQ(mobile->MouseXInput, 0.0f);
    EXPECT_FALSE(mobile->IsInteractPerforming());
    EXPECT_EQ(resets, 1);
    // A move with no new begin is ignored.
    mobile->OnTouchMoveScreen({3, 0});
    EXPECT_EQ(mobile->MouseXInput, 0.0f);
}

TEST_F(TouchSchemeTest, FingerSlots) {
    int begins = 0, ends = 0;
    std::vector<Vec2> looks;
    touch->OnTouchBeginOverUI.Subscribe([&](Vec2) { ++begins; });
    touch->OnTouchEndOverUI.Subscribe([&] { ++ends; });
    touch->OnTouchMoveScreenOverUI.Subscribe([&](Vec2 d) { looks.push_back(d); });

    // 1 goes down on the joystick side, 2 in the look area, 3 anywhere: only two are tracked.
    Finger(InputEvent::Kind::FingerDown, 1, {200, 300});
    Finger(InputEvent::Kind::FingerDown, 2, {800, 500});
    Finger(InputEvent::Kind::FingerDown, 3, {900, 500});
    Frames(1);
    EXPECT_EQ(touch->ActiveFinger(), 1);
    EXPECT_EQ(touch->ActiveSecondFinger(), 2);
    EXPECT_EQ(touch->SecondAreaFinger(), 2);
    EXPECT_EQ(begins, 2) << "the third finger raises no begin";
    EXPECT_TRUE(touch->IsTouching);

    // Drops what the first frame reported, as the look finger sends its movement even when it is
    // zero.
    looks.clear();
    Finger(InputEvent::Kind::FingerMove, 2, {810, 500});
    Finger(InputEvent::Kind::FingerMove, 3, {950, 500});
    Finger(InputEvent::Kind::FingerMove, 1, {220, 300});
    Frames(1);
    ASSERT_EQ(looks.size(), 1u) << "only the look finger turns";
    EXPECT_GT(looks[0].x, 0.0f);
    EXPECT_EQ(looks[0].y, 0.0f);

    // The untracked third finger never becomes tracked, even once a slot is free, but its lift still
    // ends looking and interacting.
    Finger(InputEvent::Kind::FingerUp, 1, {220, 300});
    Frames(1);
    EXPECT_FALSE(touch->ActiveFinger().has_value());
    EXPECT_EQ(ends, 1);
    looks.clear();
    Finger(InputEvent::Kind::FingerMove, 3, {960, 500});
    Frames(1);
    // Finger 2, resting, still reports its (zero) movement; finger 3's drag reaches nobody.
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0], (Vec2{0, 0}));
    Finger(InputEvent::Kind::FingerUp, 3, {960, 500});
    Frames(1);
    EXPECT_EQ(ends, 2);
    // The flag is down although finger 2 still touches, so it does not tell whether all fingers
    // are up.
    EXPECT_FALSE(touch->IsTouching);
    EXPECT_EQ(touch->SecondAreaFinger(), 2) << "finger 2 is still down and still the look finger";

    // A new finger fills the first slot; on the left it is not a look finger.
    Finger(InputEvent::Kind::FingerDown, 4, {100, 100});
    Frames(1);
    EXPECT_EQ(touch->ActiveFinger(), 4);
    EXPECT_EQ(touch->SecondAreaFinger(), 2);
    Finger(InputEvent::Kind::FingerUp, 2, {810, 500});
    Finger(InputEvent::Kind::FingerUp, 4, {100, 100});
    Frames(1);
    EXPECT_FALSE(touch->ActiveFinger() || touch->ActiveSecondFinger() || touch->SecondAreaFinger());
}

TEST_F(TouchSchemeTest, TheFirstFingerInTheLookAreaIsTheLookFinger) {
    Finger(InputEvent::Kind::FingerDown, 7, {700, 500});
    Frames(1);
    // One finger can hold the first slot and be the look finger at once; the look role does not
    // depend on the slot.
    EXPECT_EQ(touch->ActiveFinger(), 7);
    EXPECT_EQ(touch->SecondAreaFinger(), 7);
}

TEST_F(TouchSchemeTest, DraggingInTheTurnAreaTurnsTheBody) {
    const float yaw = player->GetTransform().EulerAngles().y;
    Finger(InputEvent::Kind::FingerDown, 1, {700, 500});
    // The finger lands on a frame of its own, so the first move has a position to be measured
    // from. The drag ends at x = 800 and stays inside the turn area all the way.
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        Finger(InputEvent::Kind::FingerMove, 1, {700.0f + 10 * (i + 1), 500});
        Frames(1);
    }
    EXPECT_GT(engine::math::DeltaAngle(yaw, player->GetTransform().EulerAngles().y), 1.0f);
    Finger(InputEvent::Kind::FingerUp, 1, {800, 500});
    Frames(1);
    EXPECT_EQ(mobile->MouseXInput, 0.0f);
}

TEST_F(TouchSchemeTest, TheMouseIsAFingerOnTheTouchScheme) {
    EXPECT_TRUE(input->MouseActsAsFinger());
    int begins = 0;
    touch->OnTouchBeginOverUI.Subscribe([&](Vec2) { ++begins; });
    // Puts the pointer at the spot before the button goes down, so the click counts as a touch in
    // the turn area.
    input->QueueMouseMotion({0, 0}, Vec2{800, 500});
    input->QueueMouseButton(engine::MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(mobile->IsTouchedOnTurnArea());
}

TEST_F(TouchSchemeTest, AFullJoystickDeflectionWalksAtTheDefaultOneUnitPerSecond) {
    // Both values go back to their class defaults. With a default speed of 10, the multiplier has
    // to come to 0.1 for one unit per second. The stick has no slow ramp: a third of a second of
    // it would cost 1/6 unit, far over the tolerance of 0.03.
    mobile->movementInputMultiplier = game::MobilePlayerInputManager{}.movementInputMultiplier;
    Movement()->movementSpeed = game::PlayerMovementController{}.movementSpeed;
    joystick->followKeys = false;
    joystick->value = {0, 1};
    const float z = Position().z;
    RunFor(1.0);
    EXPECT_NEAR(Position().z - z, 1.0f, 0.03f);
}

TEST_F(TouchSchemeTest, TheCursorIsFreedEveryFrame) {
    // Locked by hand first, so that None afterwards has to be the work of the frame.
    engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
    Frames(1);
    EXPECT_EQ(engine::Input::CursorLockState(), engine::CursorLockMode::None);
}

TEST_F(TouchSchemeTest, CannotMoveHidesTheJoystick) {
    player->SetIsCanMove(false);
    EXPECT_FALSE(joystick->Owner().IsActiveSelf());
    player->SetIsCanMove(true);
    EXPECT_TRUE(joystick->Owner().IsActiveSelf());
}

}  // namespace
}  // namespace player_tests
