// A game controller in a real window, through SDL's game controller API: a virtual controller plugged in
// after start walks the player with its left stick, turns the view with its right one, picks a pack up
// with its south button and drops it with its east button; the start button opens the pause menu, whose
// buttons the d-pad focuses (drawn with a ring) and the south button presses; the haptics presets rumble it;
// unplugging it lets go of everything it held.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "WindowPlay.h"
#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/HapticManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UISettings.h"

namespace fs = std::filesystem;

namespace {

using windowplay::Shot;
using windowplay::SlowUnwinderWouldHang;

// What the virtual controller was asked to rumble.
struct RumbleLog {
    int calls = 0;
    Uint16 strongest = 0;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(userdata);
    ++log->calls;
    log->strongest = std::max({log->strongest, low, high});
    return 0;
}

class GamepadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SlowUnwinderWouldHang())
            GTEST_SKIP() << "ASAN_OPTIONS has fast_unwind_on_malloc=0, under which llvmpipe deadlocks";
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The offscreen window never has the keyboard focus, which is how SDL decides a controller's
        // events belong to this program.
        ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        _dir = fs::temp_directory_path() / ("fryday-gamepad-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        app::Options options;
        options.headless = false;
        options.seed = 4;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        ASSERT_TRUE(_game->Boot()) << "no window (SDL_VIDEODRIVER=offscreen needs EGL)";
        for (int i = 0; i < 1200; ++i) {
            _game->Step();
            game::GameManager* m = game::GameManager::ExistingInstance();
            if (m && m->GameState() == game::GameState::Gameplay && _game->Engine().FindFirst<game::Player>())
                break;
        }
        player = _game->Engine().FindFirst<game::Player>();
        ASSERT_NE(player, nullptr);
        Steps(5);
    }
    void TearDown() override {
        Unplug();
        _game.reset();
        fs::remove_all(_dir);
    }

    void Plug() {
        SDL_VirtualJoystickDesc desc;
        std::memset(&desc, 0, sizeof desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Fry Day test pad";
        desc.userdata = &rumble;
        desc.Rumble = &RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        _pad = SDL_JoystickOpen(index);
        ASSERT_NE(_pad, nullptr) << SDL_GetError();
        _padIndex = index;
        Steps(3);
    }
    void Unplug() {
        if (!_pad) return;
        SDL_JoystickClose(_pad);
        SDL_JoystickDetachVirtual(_padIndex);
        _pad = nullptr;
        Steps(3);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_pad, axis, value); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_pad, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Press(SDL_GameControllerButton button) {
        Button(button, true);
        Steps(2);
        Button(button, false);
        Steps(2);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    void RunFor(double seconds) {
        const double end = _game->Engine().GetTime().gameTime + seconds;
        while (_game->Engine().GetTime().gameTime < end) _game->Step();
    }
    void Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        auto outcome = _game->Automation().RunNow(parsed.commands.front());
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        Steps(outcome.kind == engine::CommandOutcome::Kind::WaitFrames ? static_cast<int>(outcome.amount)
                                                                       : 1);
        if (outcome.then) outcome.then();
        Steps(2);
    }
    engine::Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    float Yaw() { return Dump("player")["yaw"].get<float>(); }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
    game::Player* player = nullptr;
    SDL_Joystick* _pad = nullptr;
    int _padIndex = -1;
    RumbleLog rumble;
};

TEST_F(GamepadWindowTest, AControllerPluggedInWalksLooksPicksUpDropsAndDrivesThePauseMenu) {
    Plug();
    engine::InputSystem* input = _game->Engine().Service<engine::InputSystem>();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GamepadCount(), 1) << "the window opened the controller it was given";

    // Left stick forward for a second walks a few metres.
    const engine::Vec3 start = player->GetTransform().Position();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    RunFor(1.0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Steps(3);
    const engine::Vec3 walked = player->GetTransform().Position() - start;
    EXPECT_GT(std::hypot(walked.x, walked.z), 3.0f);

    // The right stick turns the view.
    const float yaw = Yaw();
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    RunFor(0.5);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Steps(3);
    EXPECT_GT(std::abs(std::remainder(Yaw() - yaw, 360.0f)), 30.0f);

    // South picks up the pack in front, east drops it.
    Run("spawn ClassicBurger");
    Steps(60);
    Run("teleport 8.5 0 7.7");
    Run("aim Classic Burger Pack");
    Steps(3);
    ASSERT_EQ(Dump("interaction")["target"], "Classic Burger Pack");
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Dump("held").is_object());
    EXPECT_EQ(Dump("held")["name"], "Classic Burger Pack");
    Press(SDL_CONTROLLER_BUTTON_B);
    Steps(30);
    EXPECT_EQ(Dump("held"), nullptr);

    // Start opens the pause menu; the d-pad focuses its buttons in reading order and south presses one.
    game::UIPauseMenu* pause = _game->Engine().FindFirst<game::UIPauseMenu>(true);
    ASSERT_NE(pause, nullptr);
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pause->IsOpen());
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    ASSERT_TRUE(ui->GamepadNavigation());
    const auto candidates = ui->FocusCandidates();
    ASSERT_GE(candidates.size(), 2u);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(ui->Focused(), nullptr);
    EXPECT_EQ(ui->Focused(), candidates.front());
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(ui->Focused(), candidates[1]);
    Shot("pause-focus.png");
    ASSERT_NE(ui->Focused(), nullptr);
    EXPECT_EQ(ui->Focused()->Name(), "Pause Settings Button");
    // A button pressed while the menu has the controller is not the player's: nothing is picked up.
    EXPECT_EQ(Dump("held"), nullptr);
    // South presses the focused button: the settings open over the menu.
    game::UIManager* manager = game::UIManager::ExistingInstance();
    Press(SDL_CONTROLLER_BUTTON_A);
    Steps(3);
    ASSERT_TRUE(manager->settings->Owner().IsActive());
    // East steps back: out of the settings, then out of the menu.
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(manager->settings->Owner().IsActive());
    EXPECT_TRUE(pause->IsOpen());
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(pause->IsOpen());
    Steps(3);
    EXPECT_FALSE(ui->GamepadNavigation());

    // A haptic preset rumbles the controller.
    rumble = {};
    game::HapticManager::SetHapticsActive(true);
    game::HapticManager::GenerateHaptic(engine::HapticPreset::HeavyImpact);
    Steps(10);
    EXPECT_GT(rumble.calls, 0);
    EXPECT_GT(rumble.strongest, 0);

    // Unplugged while holding the stick forward: the player stops.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Steps(10);
    Unplug();
    EXPECT_EQ(input->GamepadCount(), 0);
    const engine::Vec3 stopped = player->GetTransform().Position();
    RunFor(0.5);
    const engine::Vec3 after = player->GetTransform().Position() - stopped;
    EXPECT_LT(std::hypot(after.x, after.z), 0.05f);
}

}  // namespace
