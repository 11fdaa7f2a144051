// Engine overhead: the frame with many components, and routines.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using namespace engine;

namespace {

// Times a whole engine frame over many components that do nothing, and the cost of starting,
// resuming and ending coroutines. The routine benchmark goes through a host component and the
// engine's frame, while the bare one resumes its handles directly, so the gap between them is what
// the engine adds. Setup comes before each timed loop.
class Empty : public Component {
public:
    void Update() override {}
};

void BM_FrameWithEmptyComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("o").AddComponent<Empty>();
    // One untimed frame first, so one-time work for newly added components stays out of the
    // figure.
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.SetLabel(std::to_string(count) + " components");
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Host : public Component {};

// The two suspensions match the two Frame calls of an iteration: the second resume runs off the
// end, so routines finish in the iteration that started them.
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

// The floor for the one above: the same coroutines with nothing but a handle, resumed by hand.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the finished coroutine's frame allocated, so the later destroy() is valid and
        // required; without this suspension the frame would free itself and destroy() would act on
        // a dangling handle.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareTwice() {
    co_await std::suspend_always{};
    co_await std::suspend_always{};
}

void BM_BareCoroutinesStartResumeFinish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::coroutine_handle<BareTask::promise_type>> live;
    live.reserve(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            live.push_back(BareTwice().handle);
            live.back().resume();
        }
        // Three resumes in all: the one at creation runs to the first co_await, pass 0 to the
        // second, and pass 1 to the end.
        for (int pass = 0; pass < 2; ++pass)
            for (auto h : live) h.resume();
        for (auto h : live) h.destroy();
        live.clear();
        benchmark::DoNotOptimize(live.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareCoroutinesStartResumeFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
