/*
 * Runs the game headless with the log's console output off, then prints the process's peak
 * resident memory as one JSON line.
 */
#include "app/MemoryBench.h"

#include <sys/resource.h>

#include <cstdio>

#include "app/GameApp.h"
#include "engine/core/Log.h"

namespace app {

int RunMemoryBench(const Options& options) {
    engine::Log::SetConsoleEnabled(false);
    Options run = options;
    run.headless = true;
    run.bench.reset();
    if (!run.frames) run.frames = 600;
    GameApp game(run);
    if (!game.Boot()) return 1;
    long frames = 0;
    while (game.Step()) ++frames;
    // Step returns false on the frame that reaches the limit, so the loop leaves that one out.
    ++frames;
    game.Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"bench\":\"memory\",\"frames\":%ld,\"peakResidentMB\":%.2f,\"targetMB\":30}\n", frames,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

}  // namespace app
