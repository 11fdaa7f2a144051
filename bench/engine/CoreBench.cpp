// Engine overhead: the frame with many components, and routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using namespace engine;

namespace {

class Empty : public Component {
public:
    void Update() override {}
};

void BM_FrameWithEmptyComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("o").AddComponent<Empty>();
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.SetLabel(std::to_string(count) + " components");
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Host : public Component {};

Routine Twice() {
    co_await NextFrame();
    co_await NextFrame();
}

// Starting 10,000 routines, resuming each twice and letting them finish.
void BM_RoutinesStartResumeFinish(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) host.StartRoutine(Twice());
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        benchmark::DoNotOptimize(engine.Routines().Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesStartResumeFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
