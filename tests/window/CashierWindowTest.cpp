// The cashier desk in a real window: the player steps up to the desk with a customer waiting and picks
// the order's products with the mouse, through SDL's own event queue, as a player's mouse does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/ui/SyntheticPointer.h"
#include "engine/resources/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ProductData.h"
#include "game/player/Player.h"

namespace fs = std::filesystem;

namespace {

bool SlowUnwinderWouldHang() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    return options && std::strstr(options, "fast_unwind_on_malloc=0");
#else
    return false;
#endif
}

class CashierWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SlowUnwinderWouldHang())
            GTEST_SKIP() << "ASAN_OPTIONS has fast_unwind_on_malloc=0, under which llvmpipe deadlocks";
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        _dir = fs::temp_directory_path() / ("fryday-cashier-window-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        app::Options options;
        options.headless = false;
        options.seed = 5;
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
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    engine::Engine& E() { return _game->Engine(); }
    void Step() { ASSERT_TRUE(_game->Step()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    game::CashierGameplayManager& Cashier() { return *E().FindFirst<game::CashierGameplayManager>(); }
    engine::Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    // Setting the scene up goes through the driver, as a script runs it: the command, its own wait, then
    // its follow-up (a key's release); what is under test goes through SDL.
    void Run(const engine::ScriptCommand& command) {
        const auto outcome = E().Service<engine::Automation>()->RunNow(command);
        ASSERT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed)
            << command.text << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames)
            Frames(static_cast<int>(outcome.amount));
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds) {
            const double end = E().GetTime().unscaledGameTime + outcome.amount;
            while (E().GetTime().unscaledGameTime < end) Step();
        }
        if (outcome.then) {
            Frames(1);
            outcome.then();
        }
    }
    void Must(const std::string& line, int frames = 3) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        Run(parsed.commands.front());
        Frames(frames);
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
    // A left click at a button's centre, through the window's mouse; returns what the pointer meets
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

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(CashierWindowTest, TheMouseTicksTheOrdersProductsAtTheDesk) {
    Must("pref set IsTutorialCompleted 1");
    Must("teleport -5 0 3.9");
    Must("aim Cashier Desk");
    for (int tries = 0; tries < 20 && Dump("interaction")["target"] != "Cashier Desk"; ++tries)
        Must("aim Cashier Desk", 6);
    Must("key press E", 30);
    ASSERT_TRUE(Cashier().IsPlayerInCashierMode());
    ASSERT_TRUE(RunUntil([&] { return Cashier().CurrentCustomer() && Cashier().CurrentOrder(); }, 120.0))
        << "nobody reached the desk";
    Frames(30);
    ASSERT_EQ(Dump("cashier")["panel"], "menu") << Dump("cashier");

    const game::CustomerOrderData* order = Cashier().CurrentOrder();
    ASSERT_NE(order, nullptr);
    const std::size_t count = order->ProductDatas.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = order->ProductDatas[i]->DisplayName + " Button";
        const std::string met = Click(name);
        const engine::Json ticks = Dump("cashier")["ticks"];
        ASSERT_TRUE(ticks.is_array()) << Dump("cashier");
        EXPECT_EQ(ticks[i], true) << name << " (its centre meets " << met
                                  << "); the desk: " << Dump("cashier");
        if (HasFailure()) return;
    }
    EXPECT_NE(Dump("cashier")["panel"], "menu") << Dump("cashier");
}

}  // namespace
