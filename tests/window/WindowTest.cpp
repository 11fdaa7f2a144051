/*
 * Boots the complete game once per test and checks it from outside, through pushed input events,
 * automation commands, captured pixels and written files. The fixture steps the game until
 * gameplay has begun and a player exists, then keeps plain pointers to the renderer and that
 * player for the test bodies. Input and window events are pushed first and take effect in the
 * frames stepped afterwards, so each check follows at least one step. The tests share no game
 * instance or data directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/IconService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/services/DebugConsole.h"
#include "engine/ui/DisplayMode.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace {

// The whole game in a window; in CI SDL's offscreen driver gives it a real GL context without a display.
class WindowTest : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body but still run TearDown, so the
    // bodies may use renderer and player without null checks.
    void SetUp() override {
        // The final 0 means do not overwrite: a driver already set in the environment wins, which
        // lets the tests run in a visible window. It must be set before Boot.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        _dir = std::filesystem::temp_directory_path() /
               ("fryday-window-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run under the same name may have left, so the game starts
        // with an empty data directory.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        app::Options options;
        options.headless = false;
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot()) << "no window: is a GL driver (Mesa) installed?";
        renderer = engine::Renderer::Current();
        ASSERT_NE(renderer, nullptr);
        // Through the boot scene until the game plays.
        for (int i = 0; i < 1200; ++i) {
            // The loop is bounded so that a stuck boot fails at the player check below instead of
            // hanging. The state and the player are tested together, since both are needed.
            _game->Step();
            game::GameManager* manager = game::GameManager::ExistingInstance();
            if (manager && manager->GameState() == game::GameState::Gameplay &&
                _game->Engine().FindFirst<game::Player>())
                break;
        }
        player = _game->Engine().FindFirst<game::Player>();
        ASSERT_NE(player, nullptr);
        Steps(5);
    }
    void TearDown() override {
        // The game goes first, while its data directory still exists. After this, renderer and
        // player must not be used.
        _game.reset();
        std::filesystem::remove_all(_dir);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Runs frames until this much game time has passed, whatever the real frame rate.
    void RunFor(double seconds) {
        // The end is measured in game time, so the loop finishes only while that clock advances;
        // do not call it with the game paused.
        const double end = _game->Engine().GetTime().gameTime + seconds;
        while (_game->Engine().GetTime().gameTime < end) _game->Step();
    }
    // Returns four bytes per pixel and sets width and height. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    std::vector<std::uint8_t> Picture(int& width, int& height) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->CapturePixels(rgba, width, height));
        return rgba;
    }

    std::filesystem::path _dir;
    std::unique_ptr<app::GameApp> _game;
    engine::Renderer* renderer = nullptr;
    game::Player* player = nullptr;
};

TEST_F(WindowTest, AKeyPushedThroughSdlWalksThePlayerAndThePictureChanges) {
    int w0 = 0, h0 = 0;
    const std::vector<std::uint8_t> before = Picture(w0, h0);
    ASSERT_GT(w0, 0);
    const engine::Vec3 start = player->GetTransform().Position();

    // The key stays down until the matching false event, so W is held for all the frames RunFor
    // steps.
    ASSERT_TRUE(engine::platform::PushKeyEvent(engine::KeyCode::W, true));
    RunFor(1.0);
    ASSERT_TRUE(engine::platform::PushKeyEvent(engine::KeyCode::W, false));
    Steps(2);

    const engine::Vec3 moved = player->GetTransform().Position() - start;
    // Only x and z count, so a change in height cannot pass for walking.
    EXPECT_GT(glm::length(engine::Vec2(moved.x, moved.z)), 1.5f) << "a second of W walks a few metres";
    int w1 = 0, h1 = 0;
    const std::vector<std::uint8_t> after = Picture(w1, h1);
    // Equal sizes are required before the loop, which indexes both pictures with the same offset.
    ASSERT_EQ(w0, w1);
    ASSERT_EQ(h0, h1);
    std::size_t changed = 0;
    // Writing i + 3 < size rather than subtracting keeps the unsigned comparison right for an
    // empty picture.
    for (std::size_t i = 0; i + 3 < before.size(); i += 4) {
        const int d = std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                      std::abs(before[i + 2] - after[i + 2]);
        // The differences of red, green and blue are summed and alpha is ignored. Differences of
        // 8, 8 and 8 give 24 and do not count; 8, 8 and 9 do.
        if (d > 24) ++changed;
    }
    EXPECT_GT(changed, before.size() / 4 / 10) << "at least a tenth of the picture changed";
}

// Driver keys take the window's own path, as real keys do: F11 switches the window to fullscreen and
// back, and F1 opens the debug console, whose overlay only ever sees window events.
TEST_F(WindowTest, ScriptKeysTakeTheRealKeyPathF11AndTheConsoleIncluded) {
    // Runs the first command parsed from the line. An ASSERT in here leaves only the lambda, so
    // the test itself carries on after a failure.
    auto run = [&](const char* line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error);
        const engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << outcome.message;
        Steps(1);
        // Some commands return a second half to run later; it is called after one frame, and two
        // more frames let its effect arrive.
        if (outcome.then) outcome.then();
        Steps(2);
    };
    // Compared with the starting mode, so the test holds whether the game starts windowed or
    // fullscreen.
    const bool fullscreen = engine::ui::DisplayMode::IsFullscreen();
    run("key press F11");
    EXPECT_NE(engine::ui::DisplayMode::IsFullscreen(), fullscreen);
    run("key press F11");
    EXPECT_EQ(engine::ui::DisplayMode::IsFullscreen(), fullscreen);

    engine::DebugConsole* console = engine::DebugConsole::Find();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->IsVisible());
    run("key press F1");
    EXPECT_TRUE(console->IsVisible());
    // Mouse input goes in while the console is open, and the next F1 must still close it.
    run("mouse move 5 5");
    run("mouse click left");
    run("key press F1");
    EXPECT_FALSE(console->IsVisible());
}

TEST_F(WindowTest, TheRestaurantDrawsInFewBatchesAndIsNotEmpty) {
    const engine::RenderStats stats = renderer->LastFrameStats();
    EXPECT_GT(stats.visibleObjects, 20);
    EXPECT_GT(stats.triangles, 1000);
    // The sun's shadow pass is part of the budget.
    EXPECT_GT(stats.shadowDrawCalls, 0);
    EXPECT_LE(stats.drawCalls, 150);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = Picture(w, h);
    // Not one flat colour: count distinct coarse colours.
    std::vector<bool> seen(4096, false);
    int distinct = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Keeps the top four bits of each channel, giving a key from 0 to 4095 that fits the
        // table. For example (200, 100, 50) becomes 12, 6, 3 and the key 3171.
        const int key = (rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4);
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(distinct, 40);
}

TEST_F(WindowTest, ScreenshotsAreWrittenAsPng) {
    // SetUp does not create the shots folder, so this also covers saving to a folder the test has
    // not made.
    const auto file = _dir / "shots" / "view.png";
    engine::ScriptCommand command;
    command.verb = "screenshot";
    command.args = {file.string()};
    const engine::CommandOutcome outcome = _game->Automation().RunNow(command);
    EXPECT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << outcome.message;
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG begins with a non-ASCII byte followed by these three letters, hence the offset of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(file), 10000u);

    // With a width the picture is scaled down, keeping the window's shape.
    const auto small = _dir / "shots" / "small.png";
    command.args = {small.string(), "320"};
    EXPECT_NE(_game->Automation().RunNow(command).kind, engine::CommandOutcome::Kind::Failed);
    std::ifstream png(small, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), 24);
    const auto word = [&](int at) {
        // PNG stores numbers with the highest byte first: 0, 0, 1, 64 reads as 320. The unsigned
        // header keeps bytes above 127 from turning negative.
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    // Width and height sit at 16 and 20, after the 8-byte signature and the length and type of the
    // first chunk.
    EXPECT_EQ(word(16), 320);
    // Multiplying before dividing keeps the ratio in whole numbers, rounded down: a 1280 by 720
    // window gives 180.
    EXPECT_EQ(word(20), 320 * renderer->Height() / renderer->Width());
}

TEST_F(WindowTest, IconsOfProductsAreDrawnAtStartUp) {
    engine::IconService* icons = _game->Engine().Service<engine::IconService>();
    ASSERT_NE(icons, nullptr);
    const engine::TextureHandle burger = icons->Icon("ClassicBurger");
    ASSERT_NE(burger, 0u);
    const engine::TextureData* picture = engine::TextureLibrary::Get(burger);
    ASSERT_NE(picture, nullptr);
    int opaque = 0;
    // Starts at the first alpha byte and steps by whole pixels; each comparison adds 0 or 1.
    for (std::size_t i = 3; i < picture->pixels.size(); i += 4) opaque += picture->pixels[i] > 128;
    const int total = picture->width * picture->height;
    // Both bounds matter: an empty icon fails the first, a fully filled square the second. At 64
    // by 64 the count must lie between 410 and 4095.
    EXPECT_GT(opaque, total / 10) << "the burger fills a good part of its icon";
    EXPECT_LT(opaque, total) << "around it the icon is see-through";
    EXPECT_NE(icons->Icon("Portrait 1"), 0u);
}

TEST_F(WindowTest, FocusLossPausesAndClosingQuits) {
    bool paused = false;
    ASSERT_TRUE(engine::platform::PushWindowEvent(engine::platform::WindowHappening::FocusLost));
    Steps(1);
    paused = engine::Application::IsPaused();
    EXPECT_TRUE(paused);
    ASSERT_TRUE(engine::platform::PushWindowEvent(engine::platform::WindowHappening::FocusGained));
    Steps(1);
    EXPECT_FALSE(engine::Application::IsPaused());
    // Closing comes last, because the quit request is checked on the same game that the pause
    // checks needed running.
    ASSERT_TRUE(engine::platform::PushWindowEvent(engine::platform::WindowHappening::Close));
    Steps(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

}  // namespace
