// The driver's player verbs and the player and camera dumps, in the real game headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/input/Input.h"
#include "engine/services/DebugConsole.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

// Boots the real game headless for each test, drives it with script lines and reads the results
// back as JSON from the state dump. Run hands one line to the automation driver and plays the
// frames it asks for, Steps advances the game by hand, and Dump takes a snapshot. A command's
// effect may need a frame to show, so tests step between acting and reading. GoogleTest builds a
// new fixture for each test, so every test starts from its own freshly booted game with the same
// seed and clock.
class PlayerScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data;
        // clearing the folder first drops anything an earlier run left under the same id.
        _dir = fs::temp_directory_path() / ("fryday-player-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 3;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot());
        // The player may not exist yet when Boot returns, so frames run until it is found, at most
        // 1200.
        for (int i = 0; i < 1200 && !Player(); ++i) _game->Step();
        ASSERT_NE(Player(), nullptr);
        Steps(10);
    }
    void TearDown() override {
        // The game goes before its data folder, so nothing is deleted underneath a running game.
        _game.reset();
        fs::remove_all(_dir);
    }
    game::Player* Player() { return _game->Engine().FindFirst<game::Player>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Runs one script line now, then the frames it asks to wait.
    engine::CommandOutcome Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        EXPECT_FALSE(parsed.error) << line;
        // EXPECT_FALSE above does not end the function, so an empty result must leave here before
        // front() is called on it.
        if (parsed.commands.empty()) return engine::CommandOutcome::Fail("no command");
        engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        // A follow-up such as a key's release runs only after the waited frames, so the game sees
        // the key held for that time.
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) {
            Steps(static_cast<int>(outcome.amount));
            if (outcome.then) outcome.then();
        }
        // The kind stays WaitFrames even though the wait is over, so callers of such commands
        // check for "not Failed" rather than Done.
        return outcome;
    }
    // Returns a copy of one section: a stored dump stays as it was while the game steps on, which
    // the before and after comparisons rely on.
    nlohmann::ordered_json Dump(const char* section) { return _game->Automation().Dump()[section]; }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(PlayerScenarioTest, TheDumpShowsThePlayerAtItsSpawnAndTheFirstPersonCameraLive) {
    const auto player = Dump("player");
    ASSERT_TRUE(player.is_object());
    for (const char* key : {"position", "yaw", "pitch", "isCanMove", "grounded"})
        EXPECT_TRUE(player.contains(key)) << key;
    EXPECT_NEAR(player["position"][2].get<double>(), -5.0, 0.05) << "the level's player spawn point";
    EXPECT_TRUE(player["grounded"].get<bool>());
    EXPECT_TRUE(player["isCanMove"].get<bool>());
    const auto camera = Dump("camera");
    EXPECT_EQ(camera["live"], "Player Camera");
    EXPECT_TRUE(camera["isPlayerTargeted"].get<bool>());
    // Index 1 is the height, so this is the camera's eye level.
    EXPECT_NEAR(camera["position"][1].get<double>(), 1.62, 0.05);
}

TEST_F(PlayerScenarioTest, TeleportAimWalkAndLook) {
    ASSERT_EQ(Run("teleport 0 0 -3").kind, engine::CommandOutcome::Kind::Done);
    Steps(2);
    EXPECT_NEAR(Dump("player")["position"][2].get<double>(), -3.0, 0.05);

    ASSERT_NE(Run("aim Menu Board").kind, engine::CommandOutcome::Kind::Failed);
    Steps(2);
    const auto aimed = Dump("player");
    // The board hangs up on the partition ahead and a little to the left.
    EXPECT_LT(aimed["yaw"].get<double>(), -5.0);
    EXPECT_GT(aimed["yaw"].get<double>(), -25.0);
    EXPECT_LT(aimed["pitch"].get<double>(), -2.0) << "looking up";

    const double z = Dump("player")["position"][2].get<double>();
    Run("key down W");
    Steps(60);
    Run("key up W");
    Steps(30);
    EXPECT_GT(Dump("player")["position"][2].get<double>(), z + 1.5) << "walked towards the board";

    const double yaw = Dump("player")["yaw"].get<double>();
    Run("mouse move 100 0");
    // The motion is taken up by the next frame; without this step the yaw would still be the old
    // one.
    Steps(1);
    EXPECT_GT(Dump("player")["yaw"].get<double>(), yaw + 5.0) << "the mouse to the right turns right";

    EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>());
    Run("key press LeftAlt");
    EXPECT_FALSE(Dump("player")["cursorLocked"].get<bool>());
}

// Each command's effect holds in the order written: a mouse move still waiting for its frame does not
// undo the aim that follows it, and broken motion never reaches the view.
TEST_F(PlayerScenarioTest, AnAimAfterAMouseMoveHoldsAndInsaneMotionIsIgnored) {
    // Goes through the driver's own queue instead of Run, because the order of commands within a
    // script is what is tested. A failed ASSERT in here leaves only the lambda, not the test.
    auto runScript = [&](const char* text) {
        auto parsed = engine::ParseScript(text);
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        _game->Automation().Load(std::move(parsed.commands));
        _game->Automation().RunPending();
        for (int i = 0; i < 20 && !_game->Automation().IsFinished(); ++i) Steps(1);
        ASSERT_TRUE(_game->Automation().IsFinished());
        Steps(2);
    };
    // The reference view: the same aim from the same place with no mouse motion before it.
    runScript("teleport 0 0 -3\nframes 2\naim Menu Board\n");
    const auto aimed = Dump("player");
    runScript("mouse move 400 250\naim Menu Board\n");
    const auto after = Dump("player");
    EXPECT_NEAR(after["yaw"].get<double>(), aimed["yaw"].get<double>(), 0.5);
    EXPECT_NEAR(after["pitch"].get<double>(), aimed["pitch"].get<double>(), 0.5);
    EXPECT_TRUE(_game->Automation().Failures().empty());

    // Close to the largest finite float, about 3.4e38, so even doubling it overflows to infinity.
    _game->Engine().Service<engine::InputSystem>()->QueueMouseMotion({3e38f, 3e38f});
    Steps(3);
    const auto still = Dump("player");
    EXPECT_NEAR(still["yaw"].get<double>(), aimed["yaw"].get<double>(), 0.5);
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(still["position"][axis].is_number());
}

TEST_F(PlayerScenarioTest, SpaceJumps) {
    const double y = Dump("player")["position"][1].get<double>();
    Run("key press Space");
    // Early enough to catch the player in the air; the 90 frames further down give it time to
    // land.
    Steps(8);
    EXPECT_GT(Dump("player")["position"][1].get<double>(), y + 0.3);
    EXPECT_FALSE(Dump("player")["grounded"].get<bool>());
    Steps(90);
    EXPECT_TRUE(Dump("player")["grounded"].get<bool>());
}

TEST_F(PlayerScenarioTest, BadCommandsFailWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"aim Nothing Called This", "no object named"},
        {"screenshot shot.png", "needs a window"},
    };
    for (const Case& c : cases) {
        const engine::CommandOutcome outcome = Run(c.line);
        EXPECT_EQ(outcome.kind, engine::CommandOutcome::Kind::Failed) << c.line;
        // Looks for a fragment, so the message may carry more text around the reason.
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
    }
}

TEST_F(PlayerScenarioTest, WallsAndCountersStopThePlayer) {
    // From the dining room straight at the service counter (its front face at z = 2.6).
    Run("teleport 3 0 0");
    Steps(2);
    Player()->GetTransform().SetRotation(engine::math::Euler(0, 0, 0));
    Run("key down W");
    // The walking test expects more than 1.5 units from 60 frames, so 180 would carry the player
    // roughly 4.5, well past 2.6, if nothing stopped it.
    Steps(180);
    Run("key up W");
    EXPECT_LT(Dump("player")["position"][2].get<double>(), 2.6);
    // And out of the front door nobody walks through the window.
    Run("teleport -6.5 0 -6");
    Steps(2);
    // Half a turn faces the player towards negative z, so the limit below is a lower bound.
    Player()->GetTransform().SetRotation(engine::math::Euler(0, 180, 0));
    Run("key down W");
    Steps(180);
    Run("key up W");
    EXPECT_GT(Dump("player")["position"][2].get<double>(), -8.0);
}

// One rule for every screen: while the cursor is free, the mouse does not look and W does not walk; a
// screen that takes the pointer gives it back locked.
TEST_F(PlayerScenarioTest, AFreeCursorNeitherLooksNorWalksAndEveryScreenGivesTheLockBack) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    } cases[] = {
        {"Left Alt", [&] { Run("key press LeftAlt"); }, [&] { Run("key press LeftAlt"); }},
        {"the settings panel from the gear",
         [&] {
             const auto outcome = Run("click Settings Button");
             ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << outcome.message;
         },
         [&] { Run("click Close Settings Button"); }},
        {"the pause menu", [&] { Run("key press Escape"); }, [&] { Run("key press Escape"); }},
        {"the debug console", [&] { Run("key press F1"); }, [&] { Run("key press F1"); }},
        {"a screen that freezes the player", [&] { Player()->SetIsCanMove(false); },
         [&] { Player()->SetIsCanMove(true); }},
    };
    // Checked up front, so that a missing console is not mistaken for a cursor failure in the F1
    // case.
    ASSERT_TRUE(engine::DebugConsole::Find() && engine::DebugConsole::Find()->IsInitialized());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("teleport 0 0 -4");
        Steps(2);
        // Also catches a previous case that left the cursor free.
        ASSERT_TRUE(Dump("player")["cursorLocked"].get<bool>());
        c.open();
        // The freeze case calls the player directly and plays no frame of its own, so one is
        // stepped here for all cases.
        Steps(1);
        EXPECT_FALSE(Dump("player")["cursorLocked"].get<bool>());
        // Taken after opening, so only what the mouse and W do meanwhile counts.
        const auto before = Dump("player");
        Run("mouse move 300 120");
        Run("key down W");
        Steps(40);
        // Released while the cursor is still free, so no held key starts a walk once the screen
        // closes.
        Run("key up W");
        Steps(20);
        const auto after = Dump("player");
        EXPECT_NEAR(after["yaw"].get<double>(), before["yaw"].get<double>(), 1e-3);
        EXPECT_NEAR(after["pitch"].get<double>(), before["pitch"].get<double>(), 1e-3);
        EXPECT_NEAR(after["position"][2].get<double>(), before["position"][2].get<double>(), 1e-3);
        c.close();
        Steps(1);
        EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>());
        Run("mouse move 300 0");
        Steps(1);
        // Wraps the difference into -180 to 180: a turn from 170 to -170 is -340 raw and comes out
        // as 20.
        const double turned =
            std::remainder(Dump("player")["yaw"].get<double>() - after["yaw"].get<double>(), 360.0);
        EXPECT_GT(turned, 10) << "looks again";
    }
    // Freed by Left Alt, then a panel opens and closes: the panel gives the cursor back locked.
    Run("key press LeftAlt");
    // The first press opens the pause menu and the second closes it; returning to the free cursor
    // from before would fail the check.
    Run("key press Escape");
    Run("key press Escape");
    Steps(1);
    EXPECT_TRUE(Dump("player")["cursorLocked"].get<bool>());
}

}  // namespace
