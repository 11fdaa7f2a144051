// The same script and seed give the same game: a run with wandering characters and scripted input is
// reproducible from its inputs, down to every section of the state dump bar the measured wall times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "game/core/LevelController.h"
#include "kit/TestWalker.h"

namespace fs = std::filesystem;

namespace {

constexpr long kSpawnFrame = 100;  // the level is up well before
constexpr int kWalkers = 6;

const char* const kScript =
    "frames 110\n"
    "key down W\n"
    "wait 1\n"
    "key up W\n"
    "mouse move 40 -10\n"
    "key down D\n"
    "wait 0.5\n"
    "key up D\n"
    "clock advance 600\n"
    "wait 4\n";

nlohmann::ordered_json RunOnce(const fs::path& dir, std::uint64_t seed) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << kScript;
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.clock = "2026-06-01T09:00:00Z";
    options.dataDir = dir / "data";
    options.script = dir / "script.txt";
    nlohmann::ordered_json dump;
    {
        app::GameApp game(options);
        EXPECT_TRUE(game.Boot());
        testkit::TestWalker::Register(game.Engine());
        for (long frame = 1; game.Step(); ++frame) {
            if (frame != kSpawnFrame) continue;
            EXPECT_NE(game.Engine().FindFirst<game::LevelController>(), nullptr) << "no level at the spawn";
            EXPECT_EQ(testkit::SpawnWanderers(game.Engine(), kWalkers), kWalkers);
        }
        dump = game.Automation().Dump();
        game.Shutdown();
    }
    fs::remove_all(dir);
    // Wall-time figures live in their own section; everything else is the game's state.
    EXPECT_TRUE(dump.contains("timings"));
    dump.erase("timings");
    return dump;
}

TEST(ReplayTest, SameScriptAndSeedGiveTheSameStateDump) {
    const fs::path base = fs::temp_directory_path() / ("fryday-replay-" + std::to_string(::getpid()));
    const auto first = RunOnce(base / "a", 1234);
    const auto second = RunOnce(base / "b", 1234);
    const auto otherSeed = RunOnce(base / "c", 99);

    ASSERT_TRUE(first.contains("frame"));
    EXPECT_GT(first["frame"].get<long>(), kSpawnFrame + 300);
    // The run did something worth replaying: the walkers wander and the player walked.
    // The walkers, the player and the two kitchen workers.
    ASSERT_EQ(first["characters"].size(), std::size_t(kWalkers + 3));
    int wandering = 0;
    for (const auto& c : first["characters"])
        for (const auto& b : c["activeBehaviours"]) wandering += b == "RandomlyWalkAroundBehaviour";
    EXPECT_GT(wandering, 0);
    EXPECT_NE(first["player"]["position"], (nlohmann::ordered_json{0.0, 0.02, -2.488}));
    EXPECT_TRUE(first["script"]["failures"].empty());

    EXPECT_EQ(first.dump(2), second.dump(2));
    // The seed reaches the walkers: another one sends them elsewhere.
    EXPECT_NE(first["characters"], otherSeed["characters"]);
}

}  // namespace
