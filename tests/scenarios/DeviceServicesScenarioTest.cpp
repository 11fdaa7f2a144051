// The whole game, headless: sounds follow the setting, reminders follow pause and resume, and the dump
// shows both.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/ui/AudioManager.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own GameApp over an emptied data directory. The constructor only builds the
// app, so a test calls Boot, then ReachGameplay, before it looks at anything in the dump.
class DeviceServicesScenarioTest : public ::testing::Test {
protected:
    DeviceServicesScenarioTest()
        : dir(fs::temp_directory_path() / ("fryday-sound-" + std::to_string(::getpid()))) {
        // Must come before the app is built: saved data left by an earlier run with the same
        // process id would otherwise be there at boot.
        fs::remove_all(dir);
        app::Options options;
        options.headless = true;
        // A fixed start time lets the reminder test compare a fire time with a literal.
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = dir;
        game = std::make_unique<app::GameApp>(options);
    }
    ~DeviceServicesScenarioTest() override {
        // The member outlives this body, so the app is shut down by hand before its data directory
        // is deleted.
        game->Shutdown();
        fs::remove_all(dir);
    }
    // Frames until the game manager reaches Gameplay; false if it never does.
    bool ReachGameplay() {
        // At most 1800 steps, so a boot that gets stuck fails the test instead of hanging it. The
        // manager may not exist in the first frames, hence the null check.
        for (int i = 0; i < 60 * 30; ++i) {
            game->Step();
            const auto* manager = game::GameManager::ExistingInstance();
            if (manager && manager->GameState() == game::GameState::Gameplay) return true;
        }
        return false;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    // A snapshot by value: take a new one after stepping to see what changed.
    nlohmann::ordered_json Dump() { return game->Automation().Dump(); }

    fs::path dir;
    std::unique_ptr<app::GameApp> game;
};

TEST_F(DeviceServicesScenarioTest, MusicAndEffectsFollowTheSoundSetting) {
    ASSERT_TRUE(game->Boot());
    ASSERT_TRUE(ReachGameplay());
    Steps(2);
    auto audio = Dump()["audio"];
    EXPECT_EQ(audio["sound"], true);
    EXPECT_EQ(audio["mixer"]["Music_Volume"], 0.0);
    EXPECT_EQ(audio["mixer"]["Sound_Volume"], 0.0);
    ASSERT_EQ(audio["looping"].size(), 2u) << audio.dump(2);
    for (const auto& loop : audio["looping"]) EXPECT_GT(loop["gain"].get<float>(), 0.0f) << loop.dump();

    auto* manager = game::GameManager::ExistingInstance()->audioManager.Get();
    ASSERT_TRUE(manager);
    manager->PlayUIButtonClick();
    Steps(1);
    audio = Dump()["audio"];
    ASSERT_FALSE(audio["oneShots"].empty());
    EXPECT_EQ(audio["oneShots"].back()["clip"], "pop");
    EXPECT_EQ(audio["oneShots"].back()["volume"], 1.0);

    game::DataManager::SetSound(false);
    manager->UpdateAudioStates();
    // Leaves the mixer time to arrive at -80, the silent end, from the 0 checked above.
    Steps(120);
    audio = Dump()["audio"];
    EXPECT_EQ(audio["mixer"]["Music_Volume"], -80.0);
    EXPECT_EQ(audio["mixer"]["Sound_Volume"], -80.0);
    for (const auto& loop : audio["looping"]) EXPECT_EQ(loop["gain"].get<float>(), 0.0f) << loop.dump();
    // Earlier sounds may still be listed, so silence is shown by an unchanged count, not by an
    // empty list.
    const auto shotsBefore = audio["oneShots"].size();
    manager->PlayCheckoutAudio();
    Steps(1);
    EXPECT_EQ(Dump()["audio"]["oneShots"].size(), shotsBefore);
}

TEST_F(DeviceServicesScenarioTest, RemindersAreScheduledOnPauseAndCancelledOnResume) {
    ASSERT_TRUE(game->Boot());
    ASSERT_TRUE(ReachGameplay());
    // Starting from none proves that the three found later come from the pause.
    EXPECT_TRUE(Dump()["notifications"]["scheduled"].empty());
    game->Engine().NotifyAppPause(true);
    Steps(1);
    const auto scheduled = Dump()["notifications"]["scheduled"];
    ASSERT_EQ(scheduled.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scheduled[static_cast<std::size_t>(i)]["id"], i);
    // 60 minutes after the pause, a few seconds of boot after the run's start.
    EXPECT_EQ(scheduled[0]["fireTime"].get<std::string>().substr(0, 15), "2026-06-01T10:0");
    game->Engine().NotifyAppPause(false);
    Steps(1);
    EXPECT_TRUE(Dump()["notifications"]["scheduled"].empty());
    EXPECT_EQ(Dump()["review"]["requested"], false);
    EXPECT_EQ(Dump()["haptics"]["active"], true);
}

}  // namespace
