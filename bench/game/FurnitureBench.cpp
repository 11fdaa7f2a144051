// Carving the navigation mesh for a placed furniture piece in the real restaurant: the cost of the
// confirmation's re-carve, and the longest frame around one, with the tile cache's own figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/core/LevelController.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/player/Player.h"
#include "kit/TestWalker.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The time below which 99 in 100 of the samples fall.
double P99(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// The level's own family table moves between two free spots of the dining room and back.
class Dining {
public:
    explicit Dining(int walkers)
        : _dir(fs::temp_directory_path() / ("fryday-furniture-bench-" + std::to_string(::getpid()))) {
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
        for (int i = 0; i < 1200 && !(Level() && Level()->IsFurnitureLoaded()); ++i) _game->Step();
        if (!Level() || Level()->furniture.size() < 3) return;
        if (testkit::SpawnWanderers(engine, walkers) != walkers) return;
        for (int i = 0; i < 120; ++i) _game->Step();
        piece = Level()->furniture[2].Get();
        navigation = engine::NavigationWorld::Current();
        _ready = piece && navigation && navigation->HasMesh();
    }
    ~Dining() {
        _game.reset();
        fs::remove_all(_dir);
    }
    bool Ready() const { return _ready; }
    app::GameApp& Game() { return *_game; }
    game::LevelController* Level() { return _game->Engine().FindFirst<game::LevelController>(); }
    // The next spot, with the piece lifted (not carving).
    void Lift() {
        piece->SetBlocking(false);
        _atFirst = !_atFirst;
        piece->GetTransform().SetPosition(_atFirst ? engine::Vec3(6.8f, 0, -3.0f)
                                                   : engine::Vec3(6.8f, 0, 0.2f));
    }

    game::Furniture* piece = nullptr;
    engine::NavigationWorld* navigation = nullptr;

private:
    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
    bool _ready = false;
    bool _atFirst = false;
};

void Figures(benchmark::State& state, const engine::NavigationWorld& navigation) {
    const engine::NavBuildSettings& s = navigation.settings;
    state.counters["meshTiles"] = navigation.LastBuild().tiles;
    state.counters["tileMetres"] = s.cellSize * static_cast<float>(s.tileSize);
    state.counters["cellSize"] = s.cellSize;
    state.counters["maxObstacles"] = s.maxObstacles;
    state.counters["maxTileRebuildsPerFrame"] = navigation.maxTileRebuildsPerFrame;
}

// The confirmation's carve: the piece's obstacles switched on at its new spot, tiles rebuilt.
void BM_PlacedPieceRecarve(benchmark::State& state) {
    Dining dining(static_cast<int>(state.range(0)));
    if (!dining.Ready()) {
        state.SkipWithError("the level did not come up");
        return;
    }
    double worst = 0;
    std::vector<double> samples;
    long long tiles = 0, carves = 0;
    for (auto _ : state) {
        dining.Lift();
        dining.Game().Step();  // the lift's own uncarve settles outside the measurement
        const long long before = dining.navigation->TileUpdates().updates;
        const auto started = Clock::now();
        dining.piece->SetBlocking(true);
        const double ms = Ms(started);
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        samples.push_back(ms);
        tiles += dining.navigation->TileUpdates().updates - before;
        ++carves;
    }
    Figures(state, *dining.navigation);
    state.counters["worstMs"] = worst;
    state.counters["p99Ms"] = P99(samples);
    state.counters["tileUpdatesPerCarve"] =
        carves ? static_cast<double>(tiles) / static_cast<double>(carves) : 0;
}
BENCHMARK(BM_PlacedPieceRecarve)
    ->ArgName("walkers")
    ->Arg(0)
    ->Arg(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole frame in which a piece is put down (lift and carve in the frame's updates' place), against
// the longest any frame spent on tiles.
void BM_FrameWithAPlacement(benchmark::State& state) {
    Dining dining(static_cast<int>(state.range(0)));
    if (!dining.Ready()) {
        state.SkipWithError("the level did not come up");
        return;
    }
    double worst = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto started = Clock::now();
        dining.Lift();
        dining.piece->SetBlocking(true);
        dining.Game().Step();
        const double ms = Ms(started);
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        samples.push_back(ms);
    }
    Figures(state, *dining.navigation);
    state.counters["worstFrameMs"] = worst;
    state.counters["p99FrameMs"] = P99(samples);
    state.counters["longestTileFrameMs"] = dining.navigation->TileUpdates().longestFrameMilliseconds;
}
BENCHMARK(BM_FrameWithAPlacement)
    ->ArgName("walkers")
    ->Arg(0)
    ->Arg(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
