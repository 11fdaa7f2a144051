// The game in a real window, for tests that play it as a player does: through SDL's own event queue.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/ui/SyntheticPointer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/player/Player.h"

namespace windowplay {

// The sanitizer's slow unwinder and llvmpipe's shader compiler take the same unwinder lock: with
// ASAN_OPTIONS=fast_unwind_on_malloc=0 the first shader compiled hangs the process for good.
inline bool SlowUnwinderWouldHang() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    return options && std::strstr(options, "fast_unwind_on_malloc=0");
#else
    return false;
#endif
}

// With FRYDAY_UI_SCREENSHOTS set to a folder, the picture on screen is written there as `file`.
inline void Shot(const std::string& file) {
    const char* dir = std::getenv("FRYDAY_UI_SCREENSHOTS");
    if (!dir || !*dir) return;
    engine::Renderer* renderer = engine::Renderer::Current();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(dir) / file)) << file;
}

class WindowGame : public ::testing::Test {
protected:
    // A windowed game on a data folder of its own, run until the player stands in the level.
    void Boot(const std::string& name, std::uint64_t seed) {
        if (SlowUnwinderWouldHang())
            GTEST_SKIP() << "ASAN_OPTIONS has fast_unwind_on_malloc=0, under which llvmpipe deadlocks";
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        _dir = std::filesystem::temp_directory_path() / ("fryday-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        app::Options options;
        options.headless = false;
        options.seed = seed;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot()) << "no window (SDL_VIDEODRIVER=offscreen needs EGL)";
        for (int i = 0; i < 3000 && !E().FindFirst<game::Player>(); ++i) Step();
        ASSERT_NE(E().FindFirst<game::Player>(), nullptr);
        Frames(30);
    }
    void TearDown() override {
        _game.reset();
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }

    engine::Engine& E() { return _game->Engine(); }
    void Step() { ASSERT_TRUE(_game->Step()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void Seconds(double s) {
        const double end = E().GetTime().gameTime + s;
        while (E().GetTime().gameTime < end) Step();
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        const double end = E().GetTime().gameTime + seconds;
        while (!done()) {
            if (E().GetTime().gameTime > end) return false;
            Step();
        }
        return true;
    }
    engine::Json Dump(const char* section) { return _game->Automation().Dump()[section]; }

    // A left click at a shown button's centre through the window's mouse; returns what the pointer meets
    // there, for a failure's message.
    std::string Click(const std::string& name) {
        engine::SceneObject* o = E().FindObject(name);
        if (!o || !o->IsActive()) {
            ADD_FAILURE() << name << " is not shown";
            return "";
        }
        const engine::Vec2 at(o->Get<engine::ui::RectTransform>()->WorldCenter());
        engine::SceneObject* hit = engine::ui::UiRaycaster::Raycast(at).object;
        const std::string met = hit ? "\"" + hit->Path() + "\"" : std::string("nothing");
        EXPECT_TRUE(engine::platform::PostMouseMove(E(), at));
        Frames(1);
        EXPECT_TRUE(engine::platform::PostMouseButton(E(), at, true));
        Frames(1);
        EXPECT_TRUE(engine::platform::PostMouseButton(E(), at, false));
        Frames(6);
        return met;
    }

    std::filesystem::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

}  // namespace windowplay
