// The cashier screen's CPU cost in the running game, UI layout and batching included: stepping up to
// the desk (the product buttons are rebuilt) and switching product panels as products are picked.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/cashier/CashierGameplayManager.h"
#include "game/cashier/CashierUIManager.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/LevelController.h"

namespace {

namespace fs = std::filesystem;

// A booted game with a customer at the desk and its order open on the cashier screen.
class Desk {
public:
    Desk() : _dir(fs::temp_directory_path() / ("fryday-cashier-bench-" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        fs::remove_all(_dir);
        app::Options options;
        options.headless = true;
        options.seed = 5;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        _game = std::make_unique<app::GameApp>(options);
        if (!_game->Boot()) return;
        engine::Engine& engine = _game->Engine();
        for (int i = 0; i < 1200 && !engine.FindFirst<game::LevelController>(); ++i) _game->Step();
        game::DataManager::SetIsTutorialCompleted(true);
        for (int i = 0; i < 60 * 90 && !(Cashier() && Cashier()->CurrentOrder()); ++i) _game->Step();
        _ready = Cashier() && Cashier()->CurrentOrder() && Cashier()->UIManager() &&
                 Cashier()->CurrentOrder()->ProductDatas.size() >= 2 &&
                 engine.Service<engine::ui::UiSystem>();
        if (!_ready) return;
        engine.Service<engine::ui::UiSystem>()->SetScreenSize(engine::Vec2(1920, 1080));
    }
    ~Desk() {
        _game.reset();
        fs::remove_all(_dir);
    }

    bool Ready() const { return _ready; }
    game::CashierGameplayManager* Cashier() {
        return _game->Engine().FindFirst<game::CashierGameplayManager>();
    }
    // What the next frame's UI pass does: layout and batching of every canvas.
    void DrawUi() {
        _game->Engine().Service<engine::ui::UiSystem>()->BuildDrawList(_list);
        benchmark::DoNotOptimize(_list.vertices.data());
    }

private:
    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
    engine::ui::UiDrawList _list;
    bool _ready = false;
};

void BM_CashierScreenOpen(benchmark::State& state) {
    Desk desk;
    if (!desk.Ready()) {
        state.SkipWithError("no customer reached the desk");
        return;
    }
    game::CashierGameplayManager& cashier = *desk.Cashier();
    for (auto _ : state) {
        cashier.SwitchToCashierMode();
        desk.DrawUi();
        state.PauseTiming();
        cashier.UIManager()->Owner().SetActive(false);
        desk.DrawUi();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CashierScreenOpen)->Unit(benchmark::kMicrosecond);

void BM_CashierPanelSwitch(benchmark::State& state) {
    Desk desk;
    if (!desk.Ready()) {
        state.SkipWithError("no customer reached the desk");
        return;
    }
    game::CashierGameplayManager& cashier = *desk.Cashier();
    cashier.SwitchToCashierMode();
    desk.DrawUi();
    game::CashierUIManager& ui = *cashier.UIManager();
    game::ProductData& first = *cashier.CurrentOrder()->ProductDatas.front();
    // Each pass is one switch: picking the first product moves on to the next one's panel, back
    // returns to the first.
    for (auto _ : state) {
        if (ui.CurrentMenuSelectProductNo() == 0)
            ui.CashierMenuOptionSelected(first);
        else
            ui.OnClickCashierMenuOptionBack();
        desk.DrawUi();
    }
}
BENCHMARK(BM_CashierPanelSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
