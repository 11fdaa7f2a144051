// Tween cost: one Advance over 10,000 running move tweens, and starting 10,000 tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10000;

std::vector<engine::SceneObject*> MakeObjects(engine::Engine& engine) {
    std::vector<engine::SceneObject*> objects;
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) objects.push_back(&engine.CreateObject("mover"));
    return objects;
}

// Time per Advance, the frame's whole tween step.
void BM_AdvanceTenThousandMoves(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const auto objects = MakeObjects(engine);
    engine::TweenManager& tweens = engine::Tweens(engine);
    for (int i = 0; i < kTweens; ++i)
        tweens.Move(objects[i]->GetTransform(), {static_cast<float>(i % 100), 1, 2}, 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    tweens.Advance(1.0f / 60, 1.0f / 60);  // past the start-up of every tween
    for (auto _ : state) tweens.Advance(1.0f / 60, 1.0f / 60);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_AdvanceTenThousandMoves)->Unit(benchmark::kMillisecond);

// Starting 10,000 tweens with a completion callback each, into recycled storage as in a running game.
void BM_CreateTenThousandMoves(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const auto objects = MakeObjects(engine);
    engine::TweenManager& tweens = engine::Tweens(engine);
    int completed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            tweens.Move(objects[i]->GetTransform(), {1, 2, 3}, 0.5f)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([&completed] { ++completed; });
        state.PauseTiming();
        tweens.KillAll();
        tweens.Advance(0, 0);  // frees the slots for the next round
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_CreateTenThousandMoves)->Unit(benchmark::kMillisecond);

}  // namespace
