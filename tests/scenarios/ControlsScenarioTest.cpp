// The controls page as a player uses it: a binding chosen with the mouse waits for the next key or
// controller button, Escape cancels, a key another action has swaps with it, "Reset to defaults" puts
// every default back; the bindings, the interface size, vsync and the stick settings are in force from
// the next start on the same data, past the first-run wipe of the game's progress.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"
#include "game/core/InputBindings.h"
#include "game/core/SettingsKeys.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsControls.h"

namespace fs = std::filesystem;

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using game::InputBindings;

// Boots the whole game headless on a private data directory, works its settings pages with script
// lines, shuts it down and boots a second game on the same directory to see which choices lasted.
// Start brings a game to a playable level, Run turns one script line into an action and the frames
// it needs, and PadPress feeds the controller through the input system's queue. The small readers
// for bindings and status text go through process-wide instances, so they need a running game and
// the two games must not overlap.
class ControlsScenarioTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's data. Whatever
    // an earlier process with the same id left is removed, so the first start finds no saved
    // preferences.
    ControlsScenarioTest()
        : _dir(fs::temp_directory_path() / ("fryday-controls-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
    }
    ~ControlsScenarioTest() override {
        // Vsync is static state that outlives the game, and the test switches it off. Putting it
        // back here also covers a test that an assertion ended early.
        engine::ui::DisplayMode::SetVsync(true);
        fs::remove_all(_dir);
    }

    std::unique_ptr<app::GameApp> Start() {
        app::Options options;
        options.headless = true;
        // Seed and clock are fixed, so both starts run under the same conditions and differ only
        // in what the directory holds.
        options.seed = 5;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        auto game = std::make_unique<app::GameApp>(options);
        EXPECT_TRUE(game->Boot());
        // The level comes up over many frames, so the game is stepped until a Player exists, at
        // most 1200 times, and then 90 frames more to let the start settle.
        for (int i = 0; i < 1200 && !game->Engine().FindFirst<game::Player>(); ++i) game->Step();
        for (int i = 0; i < 90; ++i) game->Step();
        return game;
    }
    // Runs only the first command of the line. A failed assertion leaves this helper, not the test
    // that called it.
    static void Run(app::GameApp& game, const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        auto outcome = game.Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        int frames = 1;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames)
            frames = static_cast<int>(outcome.amount);
        // Seconds become frames at 60 a second, rounded to the nearest: 0.5 s gives 30.5, cut to
        // 30 steps.
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds)
            frames = static_cast<int>(outcome.amount * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) game.Step();
        // The second half of a command belongs after its wait, so it runs only once the frames
        // have passed. The three frames that follow let its effect reach the game before the
        // caller checks anything.
        if (outcome.then) outcome.then();
        for (int i = 0; i < 3; ++i) game.Step();
    }
    // Press and release are queued in different frames, so the game sees the button down for one
    // whole frame.
    static void PadPress(app::GameApp& game, GamepadButton button) {
        engine::InputSystem* input = game.Engine().Service<engine::InputSystem>();
        input->QueueGamepadButton(button, true);
        game.Step();
        input->QueueGamepadButton(button, false);
        for (int i = 0; i < 3; ++i) game.Step();
    }
    // Find's result is used directly, so the action has to be one the map holds.
    static KeyCode Key(const std::string& action) { return InputBindings::Map()->Find(action)->key; }
    static GamepadButton Button(const std::string& action) {
        return InputBindings::Map()->Find(action)->button;
    }
    static std::string Status() {
        return game::UIManager::ExistingInstance()->settings->controls->statusText->text;
    }
    engine::PreferenceStore& Prefs(app::GameApp& game) { return engine::Prefs(game.Engine()); }

    fs::path _dir;
};

TEST_F(ControlsScenarioTest, RebindingOnThePageSwapsCancelsResetsAndLastsIntoTheNextStart) {
    {
        // The braces end the first game's life before the second boots. Page and settings
        // references taken inside belong to the first game and must not leave the block.
        auto first = Start();
        Run(*first, "click Settings Button");
        Run(*first, "click Controls Button");
        game::UISettingsControls& page = *game::UIManager::ExistingInstance()->settings->controls;
        ASSERT_TRUE(page.Owner().IsActive());

        // A free key.
        Run(*first, "click \"Interact Key Binding\"");
        EXPECT_EQ(page.CapturingAction(), InputBindings::Interact);
        EXPECT_NE(Status().find("Press a key for Interact"), std::string::npos) << Status();
        Run(*first, "key press T");
        EXPECT_EQ(Key(InputBindings::Interact), KeyCode::T);
        EXPECT_EQ(Prefs(*first).GetString("KeyBinding_Interact"), "T");

        // A key another action has: the two swap.
        Run(*first, "click \"Drop Key Binding\"");
        Run(*first, "key press T");
        EXPECT_EQ(Key(InputBindings::Drop), KeyCode::T);
        // Interact held T from the step before and Drop held G, so giving T to Drop hands G to
        // Interact.
        EXPECT_EQ(Key(InputBindings::Interact), KeyCode::G);
        EXPECT_EQ(Status(), "Drop: T (Interact now uses G)");

        // Escape cancels the wait, changes nothing and closes neither the page nor the settings.
        Run(*first, "click \"Jump Key Binding\"");
        Run(*first, "key press Escape");
        EXPECT_EQ(Key(InputBindings::Jump), KeyCode::Space);
        EXPECT_TRUE(page.CapturingAction().empty());
        EXPECT_TRUE(page.Owner().IsActive());
        EXPECT_FALSE(game::UISettingsControls::IsCapturing());

        // A controller button, swapping with the action that had it.
        Run(*first, "click \"Interact Button Binding\"");
        EXPECT_TRUE(page.IsWaitingForButton());
        PadPress(*first, GamepadButton::East);
        EXPECT_EQ(Button(InputBindings::Interact), GamepadButton::East);
        // East was Drop's button and South was Interact's, so the two trade places just as keys
        // do.
        EXPECT_EQ(Button(InputBindings::Drop), GamepadButton::South);

        // Reset, then the bindings this test keeps for the next start.
        Run(*first, "click \"Reset Controls Button\"");
        EXPECT_EQ(Key(InputBindings::Drop), KeyCode::G);
        EXPECT_EQ(Button(InputBindings::Interact), GamepadButton::South);
        // A reset clears the saved bindings instead of saving the defaults, so no binding key may
        // be left in the store.
        for (const std::string& key : Prefs(*first).Keys())
            EXPECT_FALSE(InputBindings::IsBindingKey(key)) << key;
        Run(*first, "click \"MoveForward Key Binding\"");
        Run(*first, "key press I");
        Run(*first, "click \"Pause Button Binding\"");
        PadPress(*first, GamepadButton::Back);

        // The display and stick settings.
        game::UISettings& settings = *game::UIManager::ExistingInstance()->settings;
        page.padLookSlider->SetValue(300);
        page.OnInvertToggled(true);
        Run(*first, "click \"Close Controls Button\"");
        EXPECT_FALSE(page.Owner().IsActive());
        for (int i = 0; i < 3; ++i) Run(*first, "click \"Interface Larger Button\"");
        EXPECT_EQ(settings.uiScaleValueText->text, "115%");
        EXPECT_NEAR(engine::ui::UiSystem::Current()->UiScale(), 1.15f, 1e-4f);
        settings.OnVSyncToggled(false);
        EXPECT_FALSE(engine::ui::DisplayMode::Vsync());

        game::DataManager::DeleteProgress();
        first->Shutdown();
    }
    // The first game left vsync off in static state. Switching it on here means the check after
    // the second start can pass only if that start applied the saved setting.
    engine::ui::DisplayMode::SetVsync(true);

    auto second = Start();
    EXPECT_EQ(Key(InputBindings::MoveForward), KeyCode::I);
    EXPECT_EQ(Button(InputBindings::Pause), GamepadButton::Back);
    // Jump was not rebound, so this shows that loading the saved bindings leaves the others alone.
    EXPECT_EQ(Button(InputBindings::Jump), GamepadButton::North);
    EXPECT_NEAR(game::SettingsKeys::GamepadLookSensitivity(), 300, 1e-3f);
    EXPECT_TRUE(game::SettingsKeys::GamepadInvertY());
    EXPECT_NEAR(engine::ui::UiSystem::Current()->UiScale(), 1.15f, 1e-4f);
    EXPECT_FALSE(engine::ui::DisplayMode::Vsync());

    // The new key walks; the old one no longer does; the hint names the new key.
    game::Player* player = second->Engine().FindFirst<game::Player>();
    // Both walks are measured from this one point: the old key may account for at most 0.05 of
    // drift, while a second on the new key has to carry the player more than 1 unit.
    const engine::Vec3 start = player->GetTransform().Position();
    Run(*second, "hold W 0.5");
    EXPECT_LT(glm::length(player->GetTransform().Position() - start), 0.05f);
    Run(*second, "hold I 1");
    EXPECT_GT(glm::length(player->GetTransform().Position() - start), 1.0f);
    engine::SceneObject* hint = second->Engine().FindObject("Desktop Hint Text");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->Get<engine::ui::Text>()->text.find("<b>Escape</b> menu"), std::string::npos);
    second->Shutdown();
}

}  // namespace
