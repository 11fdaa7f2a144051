/*
 * Checks that queued key, mouse and finger events turn into the state that callers read through
 * the static Input functions. Most tests follow one path: queue events on the input service, run
 * frames through the fixture, then read the result. Queued events change nothing until a frame
 * runs, and the frame also decides how long an edge or a motion stays visible, so the number of
 * frames between queueing and reading is part of each expectation. The last tests cover key names
 * and reading input from an engine without the service.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputSystem;
using engine::KeyCode;
using engine::MouseButton;
using engine::TouchPhase;

class InputSystemTest : public testing_support::EngineTest {
protected:
    // The engine owns the service; the fixture keeps a plain pointer for queueing events, while
    // the tests read mostly through the static functions.
    InputSystemTest() { input = &E().AddService(std::make_unique<InputSystem>()); }
    InputSystem* input;
};

TEST_F(InputSystemTest, AKeyQueuedBetweenFramesIsDownForExactlyTheNextFrame) {
    input->QueueKey(KeyCode::E, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::E)) << "nothing changes before the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    // A frame without events ends the edge but not the hold.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    input->QueueKey(KeyCode::E, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::E));
}

TEST_F(InputSystemTest, APressAndReleaseInOneFrameStillShowsBothEdges) {
    // Both events fall into the same frame. Looking only at the final state would lose the tap, so
    // the edges have to be recorded per event.
    input->QueueKey(KeyCode::Space, true);
    input->QueueKey(KeyCode::Space, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputSystemTest, KeyAxesRampUpSnapOnReversalAndFallBack) {
    input->QueueKey(KeyCode::W, true);
    // The raw axis jumps to 1 at once, while the smoothed one has covered only 0.1 * 3 = 0.3 by
    // now.
    Frames(6);  // 0.1 s at 3 units per second
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // Half a second more would add 1.5, so this also shows that the ramp stops at 1.
    Frames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    input->QueueKey(KeyCode::W, false);
    // The arrow key feeds the same axis as W. One frame moves it by 3 / 60 = 0.05, so without the
    // snap it would read 0.95 and not -0.05.
    input->QueueKey(KeyCode::DownArrow, true);
    Frames(1);
    // Reversing snaps through zero first.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.05f, 1e-3f);
    input->QueueKey(KeyCode::DownArrow, false);
    // Longer than the fall needs, so the value must come to rest at zero and not swing past it.
    Frames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputSystemTest, OppositeKeysCancel) {
    // The two keys come from different pairs, letters and arrows, so this shows that both feed one
    // axis before the directions are summed.
    input->QueueKey(KeyCode::A, true);
    input->QueueKey(KeyCode::RightArrow, true);
    Frames(10);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputSystemTest, MouseAxesAreThisFramesMotionScaled) {
    // Motions within a frame add up and are then scaled by 0.1: (30 + 10) * 0.1 = 4 and -20 * 0.1
    // = -2. A frame without motion reads zero, as nothing is carried over.
    input->QueueMouseMotion({30, -20});
    input->QueueMouseMotion({10, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputSystemTest, BrokenMotionIsDroppedWithOneWarningAndTheRestStillMoves) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::LogCapture log;
    // Three rounds of broken input, to show that the warning is given once and not per frame or
    // per event.
    for (int frame = 0; frame < 3; ++frame) {
        // Finite, but far too large to be a motion, so a test for infinity or NaN alone would let
        // it through.
        input->QueueMouseMotion({3e38f, 0});
        // Only X is broken here, yet the whole event is dropped: the Y axis must still read 0
        // below.
        input->QueueMouseMotion({nan, 1});
        input->QueueMouseMotion({0, -inf});
        // Here the motion is fine and the absolute position is not, so that has to be checked as
        // well.
        input->QueueMouseMotion({0, 0}, engine::Vec2{1e30f, 5});
        // The one good event comes last and must still count: 10 * 0.1 = 1.
        input->QueueMouseMotion({10, 0});
        Frames(1);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
        EXPECT_TRUE(std::isfinite(Input::MousePosition().x) && std::isfinite(Input::MousePosition().y));
    }
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("not a finite, sane number of pixels"));
}

TEST_F(InputSystemTest, ThePointerStaysOnTheScreen) {
    input->SetScreenSize(800, 600);
    input->QueueMouseMotion({0, 0}, engine::Vec2{790, 10});
    // Starting from {790, 10} this would lead to {890, -90}. Each coordinate is held to the screen
    // by itself, and the upper limit is the full width of 800.
    input->QueueMouseMotion({100, -100});
    Frames(1);
    EXPECT_EQ(Input::MousePosition(), (engine::Vec2{800, 0}));
}

TEST_F(InputSystemTest, FingersGoThroughTheirPhases) {
    input->QueueFinger(InputEvent::Kind::FingerDown, 3, {100, 100});
    Frames(1);
    // Stops the test if the finger is missing, since the next line reads the first element.
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->Fingers()[0].phase, TouchPhase::Began);
    input->QueueFinger(InputEvent::Kind::FingerMove, 3, {110, 95});
    Frames(1);
    EXPECT_EQ(input->Fingers()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input->Fingers()[0].delta, (engine::Vec2{10, -5}));
    // With no event for the finger, its phase changes to stationary and the old delta is cleared
    // instead of being repeated.
    Frames(1);
    EXPECT_EQ(input->Fingers()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input->Fingers()[0].delta, (engine::Vec2{0, 0}));
    input->QueueFinger(InputEvent::Kind::FingerUp, 3, {110, 95});
    Frames(1);
    EXPECT_EQ(input->Fingers()[0].phase, TouchPhase::Ended);
    // An ended finger stays in the list for one frame, so that readers can see the end, and is
    // gone in the next.
    Frames(1);
    EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputSystemTest, TheMouseActsAsAFingerWhenAsked) {
    input->SetMouseActsAsFinger(true);
    input->QueueMouseMotion({0, 0}, engine::Vec2{900, 300});
    input->QueueMouseButton(MouseButton::Left, true);
    Frames(1);
    // The mouse takes finger number 0 while its button is down, and from then on its motion is
    // that finger's delta.
    ASSERT_NE(input->FindFinger(0), nullptr);
    EXPECT_EQ(input->FindFinger(0)->position, (engine::Vec2{900, 300}));
    input->QueueMouseMotion({-20, 5});
    Frames(1);
    EXPECT_EQ(input->FindFinger(0)->delta, (engine::Vec2{-20, 5}));
    input->QueueMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(input->FindFinger(0)->phase, TouchPhase::Ended);
}

TEST_F(InputSystemTest, ReleaseAllLetsGoOfEverythingHeld) {
    input->QueueKey(KeyCode::W, true);
    input->QueueMouseButton(MouseButton::Right, true);
    Frames(1);
    // Works at once, without a frame. The release edge must be readable too, so that whoever waits
    // for a key to come up isn't left hanging.
    input->ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
}

TEST_F(InputSystemTest, CursorLockReachesTheWindowAndHidesTheCursor) {
    // Starts with a mode other than the one expected, so the first check can pass only if the
    // handler really was called on being set.
    engine::CursorLockMode seen = engine::CursorLockMode::Confined;
    bool visible = true;
    input->SetCursorHandler([&](engine::CursorLockMode mode, bool v) {
        seen = mode;
        visible = v;
    });
    EXPECT_EQ(seen, engine::CursorLockMode::None) << "the handler hears the current state at once";
    Input::SetCursorLockState(engine::CursorLockMode::Locked);
    EXPECT_EQ(seen, engine::CursorLockMode::Locked);
    EXPECT_FALSE(visible);
    Input::SetCursorLockState(engine::CursorLockMode::None);
    EXPECT_TRUE(visible);
}

TEST(KeyCodeNames, NamesAndAliasesParse) {
    // Case and spaces don't matter, and some keys have short aliases. An unknown name gives no
    // value instead of some default key.
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    } cases[] = {
        {"W", KeyCode::W},
        {"w", KeyCode::W},
        {"Space", KeyCode::Space},
        {"LeftAlt", KeyCode::LeftAlt},
        {"left alt", KeyCode::LeftAlt},
        {"alt", KeyCode::LeftAlt},
        {"F11", KeyCode::F11},
        {"enter", KeyCode::Return},
        {"up", KeyCode::UpArrow},
        {"1", KeyCode::Alpha1},
        {"Escape", KeyCode::Escape},
        {"", std::nullopt},
        {"NotAKey", std::nullopt},
        {"F13", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::KeyCodeFromName(c.name), c.key) << c.name;
    // Every key from 1 up to Count must survive the way to its name and back. A key added without
    // a name, or with one that is already in use, fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key) << engine::KeyCodeName(key);
    }
}

TEST(InputWithoutService, ReadsAsIdle) {
    // No input service is added to this engine, so the static functions have nothing to ask and
    // must answer as if nothing were pressed.
    engine::Engine engine;
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::Fingers().empty());
}

}  // namespace
