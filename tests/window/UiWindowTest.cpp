// The screens in a real window: a mouse click that goes through SDL's queue reaches a settings switch and
// changes the saved flag; the screens draw without GL errors. With FRYDAY_UI_SCREENSHOTS set to a folder the
// header, the settings panel, the pause menu and the level-end screen are also written there as PNGs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/ui/SyntheticPointer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UISettings.h"

namespace fs = std::filesystem;

namespace {

class UiWindowTest : public ::testing::Test {
protected:
    UiWindowTest() : _dir(fs::temp_directory_path() / ("fryday-uiwin-" + std::to_string(::getpid()))) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~UiWindowTest() override { fs::remove_all(_dir); }

    app::Options Windowed() const {
        app::Options options;
        options.headless = false;
        options.seed = 3;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir / "data";
        return options;
    }

    static bool InGameplay() {
        const game::GameManager* m = game::GameManager::ExistingInstance();
        return m && m->GameState() == game::GameState::Gameplay;
    }

    void Steps(app::GameApp& game, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(game.Step());
    }

    void Boot(app::GameApp& game) {
        ASSERT_TRUE(game.Boot()) << "no window (SDL_VIDEODRIVER=offscreen needs EGL)";
        for (int i = 0; i < 900 && !InGameplay(); ++i) ASSERT_TRUE(game.Step());
        ASSERT_TRUE(InGameplay());
        Steps(game, 5);
    }

    static engine::Vec2 ScreenCenterOf(const std::string& name) {
        engine::SceneObject* o = engine::Engine::Current().FindObject(name);
        if (!o || !o->Get<engine::ui::RectTransform>()) return {-1, -1};
        return engine::Vec2(o->Get<engine::ui::RectTransform>()->WorldCenter());
    }

    static void Shot(const std::string& file) {
        const char* dir = std::getenv("FRYDAY_UI_SCREENSHOTS");
        if (!dir || !*dir) return;
        engine::Renderer* renderer = engine::Renderer::Current();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->SaveScreenshot(fs::path(dir) / file));
    }

    fs::path _dir;
};

TEST_F(UiWindowTest, MouseClickThroughSdlFlipsTheSoundSwitchAndItsSavedFlag) {
    app::GameApp game(Windowed());
    Boot(game);
    engine::Engine& e = game.Engine();
    ASSERT_TRUE(game::DataManager::Sound());

    game::UIManager* ui = game::UIManager::ExistingInstance();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    Steps(game, 3);  // the panel shows and frees the cursor
    engine::SceneObject* toggleObject = e.FindObject("Sound Toggle");
    ASSERT_NE(toggleObject, nullptr);
    const engine::Vec2 at = ScreenCenterOf("Sound Toggle");
    ASSERT_GT(at.x, 0);

    ASSERT_TRUE(engine::platform::PostMouseMove(e, at));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, true));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, false));
    Steps(game, 2);

    EXPECT_FALSE(toggleObject->Get<game::ToggleButton>()->value);
    EXPECT_EQ(e.Prefs().GetInt(game::DataManager::PlayerPrefKeys::SoundKey, 1), 0);
    EXPECT_FALSE(game::DataManager::Music());  // one saved setting for both

    // The same click again turns it back on.
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, true));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, false));
    Steps(game, 2);
    EXPECT_EQ(e.Prefs().GetInt(game::DataManager::PlayerPrefKeys::SoundKey, 0), 1);
}

TEST_F(UiWindowTest, ScreensDrawWithoutGlErrors) {
    engine::LogCapture log;
    app::GameApp game(Windowed());
    Boot(game);
    Steps(game, 30);
    Shot("header.png");

    game::UIManager* ui = game::UIManager::ExistingInstance();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    Steps(game, 20);
    Shot("settings.png");
    ui->settings->Owner().SetActive(false);

    ui->pauseMenu->Open();
    Steps(game, 20);
    Shot("pause.png");
    ui->pauseMenu->Close();

    game::GameManager::Instance()->LevelFinish(true);
    Steps(game, 60);  // the icon and the shine have popped in
    Shot("level-end.png");
    EXPECT_TRUE(game.Engine().FindObject("Main Canvas/Level End")->IsActive());
    EXPECT_TRUE(game.Engine().FindObject("Main Canvas/Level End/Success Panel")->IsActive());

    EXPECT_FALSE(log.Contains("OpenGL error")) << "the UI passes left a GL error";
    EXPECT_FALSE(log.Contains("UI shader"));
    EXPECT_FALSE(log.Contains("UI font"));
}

TEST_F(UiWindowTest, LoadingBarThenMainMenuWhosePlayButtonStartsTheLevel) {
    app::GameApp game(Windowed());
    ASSERT_TRUE(game.Boot());
    Steps(game, 12);
    Shot("loading.png");
    engine::SceneObject* fill =
        game.Engine().FindObject("Loading Canvas/Loading Screen/Loading Bar/Loading Bar Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->Get<engine::ui::Image>()->fillAmount, 0.0f);
    // This run stops at the title screen.
    game::GameSettingsData::Instance().skipReadyState = false;
    const auto ready = [] {
        const game::GameManager* m = game::GameManager::ExistingInstance();
        return m && m->GameState() == game::GameState::Ready;
    };
    for (int i = 0; i < 900 && !ready(); ++i) ASSERT_TRUE(game.Step());
    ASSERT_TRUE(ready());
    Steps(game, 20);
    Shot("main-menu.png");
    engine::SceneObject* play = game.Engine().FindObject("Main Canvas/Main Menu/Play Button");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->IsActive());
    const engine::Vec2 at = ScreenCenterOf("Play Button");
    ASSERT_TRUE(engine::platform::PostMouseMove(game.Engine(), at));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(game.Engine(), at, true));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(game.Engine(), at, false));
    Steps(game, 2);
    EXPECT_TRUE(InGameplay());
    EXPECT_FALSE(play->IsActive());
}

}  // namespace
