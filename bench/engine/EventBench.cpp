// Raising an event and finding a service: both happen many times in every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

void BM_RaiseEventWithEightListeners(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < 8; ++i) event.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventWithEightListeners);

template <int N>
class Numbered : public EngineService {
public:
    const char* ServiceName() const override { return "numbered"; }
};

template <int... N>
void AddNumbered(Engine& engine, std::integer_sequence<int, N...>) {
    (engine.AddService(std::make_unique<Numbered<N>>()), ...);
}

// The last of sixteen services, as the input system is found by every Input call.
void BM_FindServiceAmongSixteen(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    AddNumbered(engine, std::make_integer_sequence<int, 16>{});
    for (auto _ : state) benchmark::DoNotOptimize(engine.Service<Numbered<15>>());
}
BENCHMARK(BM_FindServiceAmongSixteen);

}  // namespace
