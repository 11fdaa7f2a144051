// The interface size and vsync in a window: the saved ones are in force from the start (the font baked
// for that size, the window's swap interval), and a change later bakes the font again for the new size.
// With FRYDAY_UI_SCREENSHOTS set to a folder, the settings at 75 % and 150 % are written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "WindowPlay.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/platform/Window.h"
#include "engine/platform/ui/TrueTypeFont.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using windowplay::Shot;
using windowplay::SlowUnwinderWouldHang;

// Gives the scale the current font was baked for. A current font of another type fails the cast
// and gives 0, which equals none of the sizes the tests expect, so the check fails instead of
// crashing.
float BakedScale() {
    const auto* font = dynamic_cast<const engine::platform::TrueTypeFont*>(&engine::ui::Font::Current());
    return font ? font->BakedScale() : 0.0f;
}

TEST(UiScaleFontTest, EveryInterfaceSizeGetsTheWholeLadderOfSizesWithoutFillingTheAtlas) {
    for (float scale : {0.75f, 1.0f, 1.5f}) {
        // The capture starts before the font is loaded, so warnings logged while baking are
        // counted below.
        engine::LogCapture log;
        auto font = engine::platform::TrueTypeFont::LoadDejaVu(scale);
        if (!font) GTEST_SKIP() << "no DejaVu fonts here (fonts-dejavu-core)";
        EXPECT_FLOAT_EQ(font->BakedScale(), scale);
        // Fatal, because front() and back() below must not be called on an empty list.
        ASSERT_EQ(font->BakedSizes().size(), 7u) << scale;
        // The ends of the ladder are rounded to whole sizes: at 0.75 the smallest is 10.5, rounded
        // to 11, and the largest is 84; at 1.5 they are 21 and 168.
        EXPECT_FLOAT_EQ(font->BakedSizes().front(), std::round(14 * scale));
        EXPECT_FLOAT_EQ(font->BakedSizes().back(), std::round(112 * scale));
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0) << scale;
        // Text drawn at the designed size times the scale picks the bake made for it.
        EXPECT_EQ(font->SizeBucket(28 * scale), 2) << scale;
    }
}

class UiScaleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SlowUnwinderWouldHang())
            GTEST_SKIP() << "ASAN_OPTIONS has fast_unwind_on_malloc=0, under which llvmpipe deadlocks";
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps parallel runs apart, and the removal makes the first game start
        // with no saved settings.
        _dir = fs::temp_directory_path() / ("fryday-uiscale-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        // The test switches vsync off, so it is put back on for whatever runs next in this
        // process.
        engine::ui::DisplayMode::SetVsync(true);
        fs::remove_all(_dir);
    }
    // Both games of a test are built from these options, so they share one data folder and the
    // second reads what the first saved.
    app::Options Windowed() const {
        app::Options options;
        options.headless = false;
        options.seed = 3;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        return options;
    }
    static void Play(app::GameApp& game) {
        ASSERT_TRUE(game.Boot()) << "no window (SDL_VIDEODRIVER=offscreen needs EGL)";
        for (int i = 0; i < 900; ++i) {
            // The manager may not exist yet in the early frames, so null counts as not in
            // gameplay.
            const game::GameManager* m = game::GameManager::ExistingInstance();
            if (m && m->GameState() == game::GameState::Gameplay) break;
            ASSERT_TRUE(game.Step());
        }
        for (int i = 0; i < 5; ++i) game.Step();
    }
    // Frames over at least this much real time (the font is baked again once the size settles).
    static void RunReal(app::GameApp& game, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more frame after the deadline, so that the game gets a step with the full time gone
        // by even if the last sleep ran past the end.
        game.Step();
    }

    fs::path _dir;
};

TEST_F(UiScaleWindowTest, TheSavedSizeAndVsyncHoldFromTheStartAndAChangeBakesTheFontAgain) {
    {
        // The inner block destroys the first game before the second opens the same folder.
        app::GameApp first(Windowed());
        Play(first);
        EXPECT_FLOAT_EQ(BakedScale(), 1.0f);
        EXPECT_TRUE(first.Engine().Service<engine::platform::Window>()->Vsync());
        // Changed only after the default of 1.0 was checked; the second game must then find 1.5
        // and vsync off at its start.
        game::SettingsKeys::SetUIScale(1.5f);
        game::SettingsKeys::SetVSync(false);
        EXPECT_FALSE(first.Engine().Service<engine::platform::Window>()->Vsync());
        first.Shutdown();
    }
    app::GameApp second(Windowed());
    Play(second);
    EXPECT_FLOAT_EQ(engine::ui::UiSystem::Current()->UiScale(), 1.5f);
    EXPECT_FLOAT_EQ(BakedScale(), 1.5f) << "baked once, for the saved size";
    EXPECT_FALSE(second.Engine().Service<engine::platform::Window>()->Vsync());
    game::UIManager::ExistingInstance()->OpenSettings();
    RunReal(second, 0.1);
    Shot("settings-150.png");

    game::SettingsKeys::SetUIScale(0.75f);
    // A single frame after the change is too soon for the new bake, so the font must still be the
    // one for 1.5.
    second.Step();
    EXPECT_FLOAT_EQ(BakedScale(), 1.5f) << "not while the size may still be changing";
    RunReal(second, 0.4);
    EXPECT_FLOAT_EQ(BakedScale(), 0.75f);
    Shot("settings-75.png");
    second.Shutdown();
}

}  // namespace
