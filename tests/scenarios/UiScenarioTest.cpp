// The driver's `click` and the `ui` dump section on the whole game, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"

namespace fs = std::filesystem;

namespace {

// Boots the whole game without a window in a folder of its own and drives it by Click and Frames.
// What is on screen is read back as JSON through Ui. The fixed seed and clock make the runs
// repeatable.
class UiScenarioTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder, and a
    // leftover under the same id is cleared before the game starts.
    UiScenarioTest() : _dir(fs::temp_directory_path() / ("fryday-ui-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 11;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        _game = std::make_unique<app::GameApp>(options);
    }
    ~UiScenarioTest() override {
        // The game goes before its folder, so nothing it still does while shutting down meets a
        // deleted directory.
        _game.reset();
        fs::remove_all(_dir);
    }

    void BootToGameplay() {
        ASSERT_TRUE(_game->Boot());
        // At most 900 frames, 15 seconds at 60 a second. The manager may not exist in the first of
        // them, hence the null check.
        for (int i = 0; i < 900; ++i) {
            const game::GameManager* m = game::GameManager::ExistingInstance();
            if (m && m->GameState() == game::GameState::Gameplay) break;
            ASSERT_TRUE(_game->Step());
        }
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(_game->Step());
    }
    // Runs `click NAME` as a script line would, and the frames it asks for; "" when it worked.
    std::string Click(const std::string& name) {
        // The name is passed as one ready argument, so names with spaces need no quoting here.
        engine::ScriptCommand c;
        c.verb = "click";
        c.args = {name};
        c.text = "click " + name;
        const engine::CommandOutcome outcome = _game->Automation().RunNow(c);
        if (outcome.kind == engine::CommandOutcome::Kind::Failed) return outcome.message;
        for (int i = 0; i < static_cast<int>(outcome.amount); ++i) _game->Step();
        return {};
    }
    // Returns a snapshot by value: after a click it has to be fetched again to see the change.
    nlohmann::ordered_json Ui() { return _game->Automation().Dump()["ui"]; }
    static bool Lists(const nlohmann::ordered_json& array, const std::string& name) {
        for (const auto& v : array)
            if (v == name) return true;
        return false;
    }
    static std::string TextOf(const nlohmann::ordered_json& ui, const std::string& name) {
        for (const auto& t : ui["texts"])
            if (t["name"] == name) return t["text"];
        return "<none>";
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(UiScenarioTest, ClickOpensPanelsFlipsSwitchesAndTheDumpShowsWhatIsOnScreen) {
    BootToGameplay();
    auto ui = Ui();
    EXPECT_TRUE(Lists(ui["screens"], "Gameplay Screen"));
    EXPECT_TRUE(ui["panels"].empty());
    EXPECT_EQ(TextOf(ui, "Currency Text"), "$120.00");  // the tutorial's fresh start
    EXPECT_EQ(TextOf(ui, "Level Text"), "1");
    EXPECT_EQ(TextOf(ui, "Settings Title"), "<none>");  // hidden labels are not listed

    EXPECT_EQ(Click("Settings Button"), "");
    ui = Ui();
    EXPECT_TRUE(Lists(ui["panels"], "Settings Panel"));
    EXPECT_EQ(TextOf(ui, "Settings Title"), "Settings");

    // The toggle flips whatever it finds, so the starting state is pinned down before the click.
    ASSERT_TRUE(game::DataManager::Sound());
    EXPECT_EQ(Click("Sound Toggle"), "");
    EXPECT_FALSE(game::DataManager::Sound());
    // The fallback is 1, so reading 0 proves that the switch was really written to the
    // preferences; a missing key would fail here.
    EXPECT_EQ(engine::Prefs(_game->Engine()).GetInt("Sound", 1), 0);

    EXPECT_EQ(Click("Close Settings Button"), "");
    EXPECT_TRUE(Ui()["panels"].empty());
}

// Each refusal has its own reason: an inactive parent, an unknown name, nothing to press,
// something on top, or a button switched off. The expected texts are exact, so rewording a message
// means changing it here as well.
TEST_F(UiScenarioTest, ClickSaysWhyItCannotPress) {
    BootToGameplay();
    EXPECT_EQ(Click("Play Button"), "\"Play Button\" is hidden: \"Main Canvas/Main Menu\" is inactive");
    EXPECT_EQ(Click("No Such Button"), "no object named \"No Such Button\"");
    EXPECT_EQ(Click("Level Text"), "\"Level Text\" has nothing to click (no enabled button)");

    ASSERT_EQ(Click("Settings Button"), "");
    // The header's button lies under the settings panel's dimmed backdrop now.
    EXPECT_EQ(Click("Main Canvas/Gameplay Screen/Header/Settings Button"),
              "\"Settings Button\" is covered by \"Main Canvas/Settings Panel/Dim\"");

    engine::SceneObject* close = _game->Engine().FindObject("Close Settings Button");
    ASSERT_NE(close, nullptr);
    // The button is on screen and uncovered at this point, so being switched off is the one reason
    // left for the refusal.
    close->Get<engine::ui::Button>()->interactable = false;
    EXPECT_EQ(Click("Close Settings Button"), "\"Close Settings Button\" is not interactable");
    // A refused click must have no effect, so the panel is still open.
    EXPECT_TRUE(Lists(Ui()["panels"], "Settings Panel"));
}

}  // namespace

namespace {

TEST_F(UiScenarioTest, TheKeyHintFadesAfterAMinuteOfPlayAndThePauseMenuBringsItBack) {
    BootToGameplay();
    auto press = [&](const char* key) {
        engine::ScriptCommand c;
        c.verb = "key";
        c.args = {"press", key};
        c.text = std::string("key press ") + key;
        const engine::CommandOutcome outcome = _game->Automation().RunNow(c);
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << outcome.message;
        Frames(static_cast<int>(outcome.amount));
        // The follow-up belongs after the frames the command asked for, and not each command has
        // one. The extra frame lets the game react to it.
        if (outcome.then) outcome.then();
        Frames(1);
    };
    auto hintShown = [&] { return TextOf(Ui(), "Desktop Hint Text") != "<none>"; };
    EXPECT_TRUE(hintShown());
    // 60 frames make a second: 55 seconds stay inside the minute, and the 8 more below bring it to
    // 63, past the end of it.
    Frames(60 * 55);
    EXPECT_TRUE(hintShown()) << "still there within the first minute";
    Frames(60 * 8);
    EXPECT_FALSE(hintShown()) << "faded after it";

    press("Escape");
    EXPECT_TRUE(hintShown()) << "back with the pause menu";
    // 90 seconds is longer than the hint's whole minute, so a timer that ran on during the pause
    // would show up here.
    Frames(60 * 90);
    EXPECT_TRUE(hintShown()) << "the game stands still while paused, the hint with it";
    press("Escape");
    // The same 55 and 8 seconds again: the hint gets a full new minute after the pause, not the
    // rest of the old one.
    Frames(60 * 55);
    EXPECT_TRUE(hintShown());
    Frames(60 * 8);
    EXPECT_FALSE(hintShown());
}

}  // namespace
