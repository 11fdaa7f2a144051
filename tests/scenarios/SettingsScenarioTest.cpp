// The settings panel's choices, made in one run, in force from the start of the next one on the same
// data, past the first-run wipe of the game's progress.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/Slider.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"

namespace fs = std::filesystem;

namespace {

// Two headless runs of the game share one data directory: the first changes the panel's controls
// and shuts down, the second starts and is measured. Each effect is read where it acts, in the
// camera, the player's turn, the mixer and the display mode, and then once more in the panel. The
// directory is named after the process id and emptied before and after the test, so the first run
// finds no saved data. Order matters: the first game must be shut down and destroyed before the
// second is built, and the display mode is reset between them.
class SettingsScenarioTest : public ::testing::Test {
protected:
    SettingsScenarioTest()
        : _dir(fs::temp_directory_path() / ("fryday-settings-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
    }
    ~SettingsScenarioTest() override {
        // The display mode is static and outlives the game object, so it is put back here for
        // whatever runs next in the process.
        engine::ui::DisplayMode::SetFullscreen(false);
        fs::remove_all(_dir);
    }

    // Both runs use the same seed, clock and directory, which leaves the saved data as the
    // difference between them. The checks here are EXPECT because gtest's ASSERT macros only work
    // in functions returning void.
    std::unique_ptr<app::GameApp> Start() {
        app::Options options;
        options.headless = true;
        options.seed = 5;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        auto game = std::make_unique<app::GameApp>(options);
        EXPECT_TRUE(game->Boot());
        for (int i = 0; i < 1200 && !game->Engine().FindFirst<game::Player>(); ++i) game->Step();
        for (int i = 0; i < 90; ++i) game->Step();  // the camera blend settles
        return game;
    }
    // Runs the first command of the line. A command that answers with a frame count gets those
    // frames stepped before its follow-up is called. A failed ASSERT leaves only this helper, and
    // the test carries on.
    static void Run(app::GameApp& game, const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        auto outcome = game.Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) {
            for (int i = 0; i < static_cast<int>(outcome.amount); ++i) game.Step();
            if (outcome.then) outcome.then();
        }
    }
    static float Yaw(app::GameApp& game) { return game.Automation().Dump()["player"]["yaw"].get<float>(); }
    static float MixerValue(const char* parameter) {
        float db = 1;
        game::GameManager::ExistingInstance()->audioManager->masterMixer->GetFloat(parameter, db);
        return db;
    }

    fs::path _dir;
};

TEST_F(SettingsScenarioTest, EverySavedSettingIsInForceFromTheNextStartAndSurvivesTheProgressWipe) {
    float defaultTurn = 0;
    {
        auto first = Start();
        const float yaw = Yaw(*first);
        Run(*first, "mouse move 400 0");
        first->Step();
        // Remainder by 360 gives the shortest signed turn: from 350 to 10 degrees it is 20, not
        // -340. This is taken before the sliders move, as the yardstick for the second run.
        defaultTurn = std::remainder(Yaw(*first) - yaw, 360.0f);

        // As a player sets them: the gear, then the panel's sliders and switches.
        Run(*first, "click Settings Button");
        game::UISettings& settings = *game::UIManager::ExistingInstance()->settings;
        settings.fieldOfViewSlider->SetValue(90);
        settings.mouseSensitivitySlider->SetValue(180);
        settings.volumeSlider->SetValue(0.5f);
        engine::ui::PointerEventData press;
        settings.musicToggle->OnPointerEvent(engine::ui::PointerEventKind::Down, press);
        settings.fullscreenToggle->OnPointerEvent(engine::ui::PointerEventKind::Down, press);
        ASSERT_TRUE(engine::ui::DisplayMode::IsFullscreen());
        // Progress of a tutorial left half-way: the next start wipes it and keeps the settings.
        game::DataManager::SetCurrency(55);
        // Shut down inside the block, so this game is gone before the second one opens the same
        // directory.
        first->Shutdown();
    }
    // Without this reset the flag left by the first run would satisfy the fullscreen check below
    // even if the second start restored nothing.
    engine::ui::DisplayMode::SetFullscreen(false);

    auto second = Start();
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 120.0f) << "the tutorial's fresh start";

    engine::SceneObject* camera = second->Engine().FindObject("Main Camera");
    ASSERT_TRUE(camera);
    EXPECT_NEAR(camera->Get<engine::Camera>()->fieldOfView, 90.0f, 1e-3f);

    const float yaw = Yaw(*second);
    Run(*second, "mouse move 400 0");
    second->Step();
    // The same 400 units of mouse movement must now turn the player 180 / 90 = 2 times as far: a
    // first turn of 30 degrees calls for 60. Since the remainder folds at 180 degrees, the doubled
    // turn has to stay below that.
    EXPECT_NEAR(std::remainder(Yaw(*second) - yaw, 360.0f), defaultTurn * 180.0f / 90.0f, 0.05f);

    auto& mixer = *game::GameManager::ExistingInstance()->audioManager->masterMixer;
    EXPECT_NEAR(mixer.Master().VolumeDb(), game::UISettings::VolumeToDecibels(0.5f), 1e-3f);
    // Only the music switch was pressed, so music must be off while sound stays on; this catches
    // the two being stored or applied together.
    EXPECT_EQ(MixerValue(game::AudioManager::MusicVolumeParameter), game::AudioManager::OffDecibels);
    EXPECT_EQ(MixerValue(game::AudioManager::SoundVolumeParameter), game::AudioManager::OnDecibels);
    EXPECT_TRUE(engine::ui::DisplayMode::IsFullscreen());

    // And the panel shows them.
    Run(*second, "click Settings Button");
    game::UISettings& settings = *game::UIManager::ExistingInstance()->settings;
    EXPECT_NEAR(settings.fieldOfViewSlider->Value(), 90, 1e-3f);
    EXPECT_NEAR(settings.mouseSensitivitySlider->Value(), 180, 1e-3f);
    EXPECT_NEAR(settings.volumeSlider->Value(), 0.5f, 1e-3f);
    EXPECT_FALSE(settings.musicToggle->value);
    EXPECT_TRUE(settings.soundToggle->value);
    EXPECT_TRUE(settings.fullscreenToggle->value);
    second->Shutdown();
}

}  // namespace
