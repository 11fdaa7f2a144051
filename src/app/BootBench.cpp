/*
 * Times a headless start of the game, from the creation of its options to the Gameplay state. The
 * game is booted and stepped frame by frame while the loop watches for the scene change and for
 * the game manager's state. Game seconds are compared with a budget computed from the loading
 * bar's own constants, while wall-clock times are only reported. The exit code tells whether
 * Gameplay was reached, not whether the budget was kept.
 */
#include "app/BootBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "game/core/BootManager.h"
#include "game/core/GameManager.h"
#include "game/core/RecordDatabase.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Game seconds the bar needs to reach full at this frame time (the loader's own progress is 0.9 at once),
// counting the frame on which the full bar is seen.
double SmoothingSeconds(float frameTime) {
    // Each frame closes a fixed share of the remaining gap: with a step of 0.1 the bar shows 0.1,
    // then 0.19, then 0.271. The frame limit ends the loop if the step is 0 and the bar would not
    // move.
    float shown = 0.0f;
    int frames = 0;
    while (shown < game::BootManager::kFullProgress && frames < 100000) {
        const float step = std::clamp(frameTime * game::BootManager::kSmoothing, 0.0f, 1.0f);
        shown += (1.0f - shown) * step;
        ++frames;
    }
    return (frames + 1) * static_cast<double>(frameTime);
}

}  // namespace

int RunBootBench(const Options& options) {
    const auto start = Clock::now();
    engine::Log::SetConsoleEnabled(false);
    Options run = options;
    run.headless = true;
    run.bench.reset();
    run.frames.reset();
    std::filesystem::path scratch;
    if (!run.dataDir) {
        // The process id keeps runs going on at the same time apart, and a folder left under the
        // same id is cleared first.
        scratch = std::filesystem::temp_directory_path() / ("fryday-bootbench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        run.dataDir = scratch;
    }

    GameApp game(run);
    if (!game.Boot()) return 1;
    const auto booted = Clock::now();

    Clock::duration assembly{};
    // Stays -1 in the output if the game scene is not entered.
    double activatedAt = -1.0;
    long frames = 0;
    const auto inGameplay = [] {
        const game::GameManager* manager = game::GameManager::ExistingInstance();
        return manager && manager->GameState() == game::GameState::Gameplay;
    };
    while (!inGameplay() && frames < 6000) {
        // Read before the step, because the step itself may switch the scene.
        const bool wasBoot = game.Engine().ActiveScene().Name() != "Game Scene";
        const auto before = Clock::now();
        if (!game.Step()) break;
        ++frames;
        // The frame that switched scenes built and woke the whole game scene.
        if (wasBoot && game.Engine().ActiveScene().Name() == "Game Scene") {
            assembly = Clock::now() - before;
            activatedAt = game.Engine().GetTime().gameTime;
        }
    }
    const auto reached = Clock::now();
    const bool ok = inGameplay();
    const double gameSeconds = game.Engine().GetTime().gameTime;
    const double catalogueMs = game::RecordDatabase::Of(game.Engine()).LoadSeconds() * 1000.0;
    // The bar's smoothing, its pause, then the game manager's first frame.
    const double budget =
        SmoothingSeconds(game.FrameTime()) + game::BootManager::kActivationDelay + game.FrameTime();
    game.Shutdown();
    // The path is empty when the caller named a data folder, which is then left alone.
    if (!scratch.empty()) std::filesystem::remove_all(scratch);

    // withinBudget allows half a frame more than the budget, so that rounding does not decide it:
    // about 0.008 s at 60 frames a second.
    std::printf(
        "{\"bench\":\"boot\",\"reachedGameplay\":%s,\"frames\":%ld,\"gameSecondsToGameplay\":%.4f,"
        "\"barWaitGameSeconds\":%.4f,\"budgetGameSeconds\":%.4f,\"withinBudget\":%s,\"catalogueMs\":%.3f,"
        "\"sceneAssemblyMs\":%.3f,\"bootSetupMs\":%.3f,\"wallMsToGameplay\":%.3f}\n",
        ok ? "true" : "false", frames, gameSeconds, activatedAt, budget,
        ok && gameSeconds <= budget + 0.5 * game.FrameTime() ? "true" : "false", catalogueMs, Ms(assembly),
        Ms(booted - start), Ms(reached - start));
    return ok ? 0 : 1;
}

}  // namespace app
