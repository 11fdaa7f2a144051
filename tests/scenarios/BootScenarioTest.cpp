// A first headless run on an empty data directory, from the boot scene to Gameplay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/furniture/Furniture.h"

namespace fs = std::filesystem;

namespace {

class BootScenarioTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files.
    // Leftovers under the same name are deleted first, so each test starts without saved data.
    BootScenarioTest() : _dir(fs::temp_directory_path() / ("fryday-boot-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~BootScenarioTest() override { fs::remove_all(_dir); }

    // Fixed seed and clock make runs repeatable. Every call within a test names the same data
    // directory, which is how a second app finds what the first one saved.
    app::Options Headless() const {
        app::Options options;
        options.headless = true;
        options.seed = 7;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        return options;
    }

    fs::path _dir;
};

// Index of the first log line holding `text`, or -1.
int LineOf(const engine::LogCapture& log, std::string_view text) {
    // The first match wins, so for a message logged several times this gives its earliest
    // position. Callers have to rule out -1 before comparing two positions.
    for (std::size_t i = 0; i < log.Lines().size(); ++i)
        if (log.Lines()[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST_F(BootScenarioTest, FirstRunReachesGameplayRightAfterTheBootBarFills) {
    engine::LogCapture log;
    app::GameApp game(Headless());
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Boot Scene");

    int frames = 0;
    // The manager may not exist yet in the early frames, so a missing one counts as not in
    // gameplay.
    const auto gameplay = [&] {
        const game::GameManager* manager = game::GameManager::ExistingInstance();
        return manager && manager->GameState() == game::GameState::Gameplay;
    };
    // The limit of 600 frames turns a boot that never arrives into a failed assertion below
    // instead of an endless loop.
    while (!gameplay() && frames < 600) {
        ASSERT_TRUE(game.Step());
        ++frames;
    }
    ASSERT_TRUE(gameplay());
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Game Scene");
    // The bar's smoothing (about 1 s of game time) and its 0.2 s pause, then the first frames.
    EXPECT_LE(game.Engine().GetTime().gameTime, 1.0 + 0.2 + 0.1);

    const int ready = LineOf(log, "Game State is : Ready");
    const int play = LineOf(log, "Game State is : Gameplay");
    // Both lines must be found before their order is compared: a missing Ready line would give -1
    // and pass as earlier than Gameplay.
    ASSERT_GE(ready, 0);
    ASSERT_GE(play, 0);
    EXPECT_LT(ready, play);
    EXPECT_EQ(log.Count("Game State is : Loading"), 0);
    EXPECT_FALSE(game::GameManager::isTemporaryInstance);

    const auto dump = game.Automation().Dump();
    EXPECT_EQ(dump["gameState"], "Gameplay");
    // A first run is the tutorial's fresh start.
    EXPECT_FLOAT_EQ(dump["currency"].get<float>(), 120.0f);
    EXPECT_EQ(dump["energy"], 50);
    EXPECT_EQ(dump["levelIndex"], 0);
    EXPECT_FLOAT_EQ(dump["levelExp"].get<float>(), 0.0f);
    EXPECT_EQ(dump["tutorialCompleted"], false);
    EXPECT_EQ(dump["sound"], true);
    EXPECT_EQ(dump["vibration"], true);
    ASSERT_TRUE(dump["catalogue"].is_object());
    EXPECT_EQ(dump["catalogue"]["products"].front(), "ClassicBurger");
    EXPECT_GE(dump["catalogue"]["menus"].size(), 6u);
    EXPECT_GE(dump["catalogue"]["furniture"].size(), 4u);
    EXPECT_GE(dump["catalogue"]["expansions"].size(), 3u);
    game.Shutdown();
}

TEST_F(BootScenarioTest, StateDumpWrittenAtTheEndOfARunShowsTheState) {
    app::Options options = Headless();
    options.frames = 90;
    options.touch = true;
    options.dumpState = _dir / "dump.json";
    {
        // The inner scope destroys the app before the dump is opened, so the test reads what a
        // finished run left behind.
        app::GameApp game(options);
        ASSERT_EQ(game.Run(), 0);
    }
    std::ifstream in(_dir / "dump.json");
    // With exceptions turned off, a missing or broken file yields a discarded value, which the
    // next line reports as an ordinary test failure.
    const auto dump = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["gameState"], "Gameplay") << "the game manager is still found after the app quit";
}

TEST_F(BootScenarioTest, TouchOptionSelectsTheTouchScheme) {
    // Both values are tried, so a scheme that ignored the option would fail one of the two rounds.
    // Each round shuts its app down before the next one boots on the same directory.
    for (const bool touch : {false, true}) {
        app::Options options = Headless();
        options.touch = touch;
        app::GameApp game(options);
        ASSERT_TRUE(game.Boot());
        for (int i = 0; i < 90; ++i) game.Step();
        const game::GameManager* manager = game::GameManager::ExistingInstance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsMobile(), touch);
        game.Shutdown();
    }
}

TEST_F(BootScenarioTest, SavedValuesCarryOverToTheNextRun) {
    {
        app::GameApp first(Headless());
        ASSERT_TRUE(first.Boot());
        for (int i = 0; i < 90; ++i) first.Step();
        // Past the tutorial: until then every start is a fresh one.
        game::DataManager::SetIsTutorialCompleted(true);
        game::DataManager::SetCurrency(1234.5f);
        game::DataManager::SetSound(false);
        // The first app is shut down and destroyed before the second is created, so the values can
        // only come back through the data directory. All of them differ from a first run, which
        // has 120 currency, sound on and the tutorial open; falling back to defaults would
        // therefore be noticed.
        first.Shutdown();
    }
    app::GameApp second(Headless());
    ASSERT_TRUE(second.Boot());
    for (int i = 0; i < 90; ++i) second.Step();
    const auto dump = second.Automation().Dump();
    EXPECT_FLOAT_EQ(dump["currency"].get<float>(), 1234.5f);
    EXPECT_EQ(dump["sound"], false);
    EXPECT_EQ(dump["gameState"], "Gameplay");
    second.Shutdown();
}

TEST_F(BootScenarioTest, UnreadableStoreTextsDoNotStopTheBoot) {
    {
        app::GameApp first(Headless());
        ASSERT_TRUE(first.Boot());
        // Three kinds of damage: JSON cut off inside an array, text that is no JSON, and a date
        // written day first. They are stored through the first app, so the second meets them while
        // booting.
        engine::Prefs(first.Engine()).SetString("Restaurant_FurnitureSave", "{\"FurnitureIDs\":[");
        engine::Prefs(first.Engine()).SetString("OrdersSave", "not json at all");
        engine::Prefs(first.Engine()).SetString("LastSavedDateTime", "31.12.2025 23:59");
        first.Shutdown();
    }
    app::GameApp second(Headless());
    ASSERT_TRUE(second.Boot());
    // Asserting on every step pins a failure to the frame where the game stopped, rather than to
    // the state check at the end.
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(second.Step());
    EXPECT_EQ(second.Automation().Dump()["gameState"], "Gameplay");
    second.Shutdown();
}

}  // namespace

namespace {

// Adds nothing to the fixture; the separate name only groups the furniture test under its own
// suite.
class LevelFurnitureTest : public BootScenarioTest {};

TEST_F(LevelFurnitureTest, TheLevelsOwnTablesTakeTheFirstFurnitureNumbersAndStayOutOfTheSave) {
    app::GameApp game(Headless());
    ASSERT_TRUE(game.Boot());
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(game.Step());
    auto* level = engine::FindFirst<game::LevelController>();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->IsFurnitureLoaded());
    // Three plus six tables make nine, so the loop below expects Furniture0 to Furniture8, each
    // number equal to the table's position in the list.
    ASSERT_EQ(level->furniture.size(), 9u) << "three in the dining room, six in the expansion areas";
    for (std::size_t i = 0; i < level->furniture.size(); ++i) {
        ASSERT_TRUE(level->furniture[i]);
        EXPECT_EQ(level->furniture[i]->Id(), "Furniture" + std::to_string(i));
    }
    // Saves explicitly, so the text checked next comes from a list known to hold nine tables. The
    // empty array then shows that they were left out, not that there was nothing to save.
    level->SaveFurniture();
    EXPECT_EQ(engine::Prefs().GetString(level->id + "_FurnitureSave"), R"({"FurnitureIDs":[]})");
}

}  // namespace
