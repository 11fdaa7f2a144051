// The headless game in the restaurant, as the binary runs it: one whole frame with and without
// wandering walkers, and the full state dump the automation driver writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelController.h"
#include "game/laptop/Laptop.h"
#include "game/laptop/LaptopUIManager.h"
#include "kit/TestWalker.h"

namespace {

namespace fs = std::filesystem;

// A booted game with the level up and `walkers` characters wandering in the dining room.
class Restaurant {
public:
    explicit Restaurant(int walkers)
        : _dir(fs::temp_directory_path() / ("fryday-game-bench-" + std::to_string(::getpid()))) {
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
        testkit::TestWalker::Register(engine);
        for (int i = 0; i < 1200 && !engine.FindFirst<game::LevelController>(); ++i) _game->Step();
        if (!engine.FindFirst<game::LevelController>()) return;
        if (testkit::SpawnWanderers(engine, walkers) != walkers) return;
        // Settle: paths found, walks and pauses under way.
        for (int i = 0; i < 180; ++i) _game->Step();
        _ready = true;
    }
    ~Restaurant() {
        _game.reset();
        fs::remove_all(_dir);
    }

    bool Ready() const { return _ready; }
    app::GameApp& Game() { return *_game; }

private:
    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
    bool _ready = false;
};

void BM_RestaurantFrame(benchmark::State& state) {
    Restaurant restaurant(static_cast<int>(state.range(0)));
    if (!restaurant.Ready()) {
        state.SkipWithError("the level did not come up");
        return;
    }
    for (auto _ : state) restaurant.Game().Step();
}
BENCHMARK(BM_RestaurantFrame)->ArgName("walkers")->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StateDump(benchmark::State& state) {
    Restaurant restaurant(20);
    if (!restaurant.Ready()) {
        state.SkipWithError("the level did not come up");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(restaurant.Game().Automation().Dump());
}
BENCHMARK(BM_StateDump)->Unit(benchmark::kMicrosecond);

// Opening the laptop once every page has been built: the pages refill their rows (no row is built
// again) and the screen is laid out. Meant to stay well under 2 ms.
void BM_OpenLaptop(benchmark::State& state) {
    Restaurant restaurant(0);
    engine::Engine& engine = restaurant.Game().Engine();
    game::Laptop* laptop = engine.FindFirst<game::Laptop>(true);
    game::LaptopUIManager* screen = engine.FindFirst<game::LaptopUIManager>(true);
    engine::ui::UiSystem* ui = engine.Service<engine::ui::UiSystem>();
    if (!restaurant.Ready() || !laptop || !screen || !ui) {
        state.SkipWithError("no laptop in the level");
        return;
    }
    // Every page built once: the two shop pages, then the two upgrade pages.
    screen->Show(*laptop);
    screen->ShowFurnitureShopUI();
    screen->ShowUpgradePanel();
    screen->ShowProductsUnlockUI();
    screen->ShowExpandUI();
    restaurant.Game().Step();
    for (auto _ : state) {
        screen->Show(*laptop);
        ui->Layout();
    }
}
BENCHMARK(BM_OpenLaptop)->Unit(benchmark::kMicrosecond);

}  // namespace
