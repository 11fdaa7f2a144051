// The screens in a real window: a mouse click that goes through SDL's queue reaches a settings switch and
// changes the saved flag, and the title screen's play button; the screens and a world-space display draw
// without GL errors. With FRYDAY_UI_SCREENSHOTS set to a folder the loading screen, the title screen, the
// header, the settings panel, the pause menu, the display and the level-end screen are written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "WindowPlay.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/platform/ui/SyntheticPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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

using windowplay::SlowUnwinderWouldHang;

class UiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SlowUnwinderWouldHang())
            GTEST_SKIP() << "ASAN_OPTIONS has fast_unwind_on_malloc=0, under which llvmpipe deadlocks";
    }

    // The zero passed to setenv keeps a driver the caller has already chosen. The folder is made
    // here and removed in the destructor, so it outlives the game, which is a local of the test
    // body.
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
        // The game's data goes in a subfolder, so the fixture's own folder exists before the game
        // starts.
        options.dataDir = _dir / "data";
        return options;
    }

    static bool InGameplay() {
        const game::GameManager* m = game::GameManager::ExistingInstance();
        return m && m->GameState() == game::GameState::Gameplay;
    }

    // A failed ASSERT returns only from this helper: the remaining frames are skipped and the
    // failure is recorded, but the calling test goes on.
    void Steps(app::GameApp& game, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(game.Step());
    }

    // Boots the game and steps it until gameplay begins, for at most 900 frames. The check after
    // the loop tells a real start from a loop that ran out, and five more frames let the level
    // settle.
    void Boot(app::GameApp& game) {
        ASSERT_TRUE(game.Boot()) << "no window (SDL_VIDEODRIVER=offscreen needs EGL)";
        for (int i = 0; i < 900 && !InGameplay(); ++i) ASSERT_TRUE(game.Step());
        ASSERT_TRUE(InGameplay());
        Steps(game, 5);
    }

    // The centre of a named UI object, in the coordinates the posted mouse events take. An object
    // that is missing or has no RectTransform gives (-1, -1), which a caller can tell from a real
    // place by testing x above 0.
    static engine::Vec2 ScreenCenterOf(const std::string& name) {
        engine::SceneObject* o = engine::Engine::Current().FindObject(name);
        if (!o || !o->Get<engine::ui::RectTransform>()) return {-1, -1};
        return engine::Vec2(o->Get<engine::ui::RectTransform>()->WorldCenter());
    }

    // Does nothing unless the folder variable is set and not empty, so the tests draw the same
    // screens either way. A failed save adds the last three log lines to the message, since the
    // reason is likely to be there.
    static void Shot(const std::string& file) {
        const char* dir = std::getenv("FRYDAY_UI_SCREENSHOTS");
        if (!dir || !*dir) return;
        engine::Renderer* renderer = engine::Renderer::Current();
        ASSERT_NE(renderer, nullptr);
        if (!renderer->SaveScreenshot(fs::path(dir) / file)) {
            std::string recent;
            for (const auto& line : engine::Log::Recent(3)) recent += "\n  " + line.message;
            ADD_FAILURE() << "no screenshot " << file << recent;
        }
    }

    fs::path _dir;
};

TEST_F(UiWindowTest, MouseClickThroughSdlFlipsTheSoundSwitchAndItsSavedFlag) {
    app::GameApp game(Windowed());
    Boot(game);
    engine::Engine& e = game.Engine();
    // The click below flips the switch, so it turns the sound off only if it was on to begin with.
    ASSERT_TRUE(game::DataManager::Sound());

    game::UIManager* ui = game::UIManager::ExistingInstance();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    Steps(game, 3);  // the panel shows and frees the cursor
    engine::SceneObject* toggleObject = e.FindObject("Sound Toggle");
    ASSERT_NE(toggleObject, nullptr);
    const engine::Vec2 at = ScreenCenterOf("Sound Toggle");
    ASSERT_GT(at.x, 0);

    // Move, press and release each get a frame of their own, so the pointer is already over the
    // switch when the button goes down, and the press and release are not handled in the same
    // frame.
    ASSERT_TRUE(engine::platform::PostMouseMove(e, at));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, true));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, false));
    Steps(game, 2);

    EXPECT_FALSE(toggleObject->Get<game::ToggleButton>()->value);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The later check for 1 falls back to 0 for the same reason.
    EXPECT_EQ(engine::Prefs(e).GetInt(game::DataManager::PlayerPrefKeys::SoundKey, 1), 0);
    EXPECT_FALSE(game::DataManager::Music());  // one saved setting for both

    // The same click again turns it back on.
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, true));
    Steps(game, 1);
    ASSERT_TRUE(engine::platform::PostMouseButton(e, at, false));
    Steps(game, 2);
    EXPECT_EQ(engine::Prefs(e).GetInt(game::DataManager::PlayerPrefKeys::SoundKey, 0), 1);
}

TEST_F(UiWindowTest, ScreensDrawWithoutGlErrors) {
    // Made before the game, so messages from booting and from building the shaders and font are
    // captured as well as those from drawing.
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
    // Hidden before the pause menu opens, so that the two panels don't overlap in the next
    // picture.
    ui->settings->Owner().SetActive(false);

    ui->pauseMenu->Open();
    Steps(game, 20);
    Shot("pause.png");
    ui->pauseMenu->Close();

    // A world-space display a little in front of the camera, drawn in the 3D pass.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::SceneObject& display = game.Engine().CreateObject("Test Display");
    engine::Transform& t = display.GetTransform();
    // Placed 1.5 units along the camera's forward direction and given the camera's rotation, so
    // the display is centred in view and parallel to the screen.
    t.SetPosition(camera->GetTransform().Position() + camera->GetTransform().Forward() * 1.5f);
    t.SetRotation(camera->GetTransform().Rotation());
    // Scales UI units down to world units: the 400 by 200 panel becomes 0.8 by 0.4 units, small
    // enough to fit in view at that distance.
    t.SetLocalScale(engine::Vec3(0.002f));
    display.AddComponent<engine::ui::RectTransform>().SetSizeDelta({400, 200});
    display.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    engine::ui::Image& face = display.AddComponent<engine::ui::Image>();
    face.sprite = engine::ui::Sprite::RoundedBox("Display", 30);
    face.color = engine::Color::Hex(0x2B2733);
    // A child of the display, so it takes on the same place and scale, and Stretch makes it fill
    // the panel.
    engine::SceneObject& label = game.Engine().CreateObject("Display Text", &display);
    label.AddComponent<engine::ui::RectTransform>().Stretch();
    engine::ui::Text& text = label.AddComponent<engine::ui::Text>();
    text.text = "Total: <color=#FFC23D>$12.50</color>";
    text.fontSize = 56;
    text.alignment = engine::ui::TextAnchor::MiddleCenter;
    Steps(game, 3);
    Shot("world-display.png");
    // Removed at once, so the display is not in front of the camera in the level-end picture.
    engine::DestroyNow(&display);

    // Passing true ends the level as a success, which is why the Success Panel is expected below.
    game::GameManager::Instance()->LevelFinish(true);
    Steps(game, 60);  // the icon and the shine have popped in
    Shot("level-end.png");
    EXPECT_TRUE(game.Engine().FindObject("Main Canvas/Level End")->IsActive());
    EXPECT_TRUE(game.Engine().FindObject("Main Canvas/Level End/Success Panel")->IsActive());

    // Checked last, so these three cover every screen drawn above and not just the final one.
    EXPECT_FALSE(log.Contains("OpenGL error")) << "the UI passes left a GL error";
    EXPECT_FALSE(log.Contains("UI shader"));
    EXPECT_FALSE(log.Contains("UI font"));
}

TEST_F(UiWindowTest, LoadingBarThenMainMenuWhosePlayButtonStartsTheLevel) {
    app::GameApp game(Windowed());
    ASSERT_TRUE(game.Boot());
    // This run stops at the title screen.
    game::GameSettingsData::Instance().skipReadyState = false;
    // The bar fills while the boot scene lasts (how many frames depends on the frame times).
    const char* fillPath = "Loading Canvas/Loading Screen/Loading Bar/Loading Bar Fill";
    // The loop below takes a missing fill as the end of loading, so a wrong path would look like a
    // loading that was over at once. This check rules that out.
    ASSERT_NE(game.Engine().FindObject(fillPath), nullptr);
    float shown = 0;
    bool shot = false;
    for (int i = 0; i < 900; ++i) {
        // Looked up again each frame, because the object goes away with the boot scene and a kept
        // pointer would then dangle.
        engine::SceneObject* fill = game.Engine().FindObject(fillPath);
        if (!fill) break;
        // Keeps the highest fill seen, as the bar can't be read once it is gone.
        shown = std::max(shown, fill->Get<engine::ui::Image>()->fillAmount);
        // Takes one picture, at the first frame where the bar is past 0.4, so it shows a partly
        // filled bar.
        if (!shot && shown > 0.4f) {
            Shot("loading.png");
            shot = true;
        }
        ASSERT_TRUE(game.Step());
    }
    EXPECT_GT(shown, 0.4f);
    const auto ready = [] {
        const game::GameManager* m = game::GameManager::ExistingInstance();
        return m && m->GameState() == game::GameState::Ready;
    };
    // The loading loop can end before the title screen is up, so the wait for the Ready state has
    // its own limit of 900 frames.
    for (int i = 0; i < 900 && !ready(); ++i) ASSERT_TRUE(game.Step());
    ASSERT_TRUE(ready());
    Steps(game, 20);
    Shot("main-menu.png");
    engine::SceneObject* play = game.Engine().FindObject("Main Canvas/Main Menu/Play Button");
    ASSERT_NE(play, nullptr);
    // The button must be showing before the click, or finding it hidden at the end would prove
    // nothing.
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
