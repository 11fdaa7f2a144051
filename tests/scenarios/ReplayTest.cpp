// The same script and seed give the same game: a run is reproducible from its inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"

namespace fs = std::filesystem;

namespace {

nlohmann::ordered_json RunOnce(const fs::path& dir, const std::string& script) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    app::Options options;
    options.headless = true;
    options.seed = 1234;
    options.clock = "2026-06-01T09:00:00Z";
    options.dataDir = dir / "data";
    options.script = dir / "script.txt";
    app::GameApp game(options);
    EXPECT_TRUE(game.Boot());
    while (game.Step()) {
    }
    auto dump = game.Automation().Dump();
    // Log lines may carry measured timings (a mesh build in ms); the game state itself must match.
    dump.erase("log");
    game.Shutdown();
    fs::remove_all(dir);
    return dump;
}

TEST(ReplayTest, SameScriptAndSeedGiveTheSameStateDump) {
    const std::string script =
        "frames 30\n"
        "key down W\n"
        "wait 1\n"
        "key up W\n"
        "mouse move 40 -10\n"
        "clock advance 600\n"
        "wait 2\n";
    const fs::path base = fs::temp_directory_path() / ("fryday-replay-" + std::to_string(::getpid()));
    const auto first = RunOnce(base / "a", script);
    const auto second = RunOnce(base / "b", script);
    ASSERT_TRUE(first.contains("frame"));
    EXPECT_GT(first["frame"].get<long>(), 150);
    EXPECT_EQ(first.dump(2), second.dump(2));
}

}  // namespace
