// A backup of a 1 MB store as the game takes it: one step each frame. Each iteration is one frame;
// `framesPerBackup` is how many frames one whole backup takes (60 is one second of play); `p99FrameUs` and
// `worstFrameUs` the 99th percentile and the slowest frame of all, `framesOver1ms` the share of frames the
// backup made longer than a millisecond, `over1ms_<step>` how many of them each step had, and
// `worst_<step>_us` the slowest frame of each step (start: naming the file; snapshot: opening the store;
// opening: creating the copy; copying: a few pages; closing, standalone, releasing, publishing, pruning:
// finishing it). On a shared machine a single slowest
// frame also holds the times the process was not scheduled, so the percentile is the figure to judge.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/persistence/PreferenceBackups.h"
#include "engine/persistence/PreferenceStore.h"

namespace {

void BM_PreferenceBackupFrameStep(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fryday-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "prefs.sqlite";
    {
        auto store = engine::OpenSqlitePreferenceStore(file);
        for (int i = 0; std::filesystem::file_size(file) < (1 << 20); ++i) {
            for (int j = 0; j < 100; ++j)
                store->SetString("Key" + std::to_string(i * 100 + j), std::string(200, 'x'));
            store->Flush();
        }
    }
    const auto size = std::filesystem::file_size(file);
    // As the game runs it: a frame's Update starts a backup when the interval is over (here at once, so
    // one follows another), and each later frame does the next step.
    engine::PreferenceBackups::Settings settings;
    settings.intervalSeconds = 0;
    engine::PreferenceBackups backups(file, settings);
    long frames = 0;
    long backupsTaken = 0;
    std::map<std::string, double> worst;
    std::map<std::string, int> over;
    std::vector<double> all;
    for (auto _ : state) {
        const std::string phase = backups.InProgress() ? backups.PhaseName() : "start";
        if (!backups.InProgress()) ++backupsTaken;
        const auto start = std::chrono::steady_clock::now();
        backups.Update(1.0 / 60.0);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        double& slot = worst[phase];
        slot = std::max(slot, us);
        if (us > 1000.0) ++over[phase];
        all.push_back(us);
        ++frames;
    }
    double worstFrame = 0;
    for (const auto& [phase, us] : worst) {
        state.counters["worst_" + phase + "_us"] = us;
        worstFrame = std::max(worstFrame, us);
    }
    state.counters["worstFrameUs"] = worstFrame;
    for (const auto& [phase, n] : over) state.counters["over1ms_" + phase] = n;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        state.counters["p99FrameUs"] = all[all.size() * 99 / 100];
        const auto over = all.end() - std::upper_bound(all.begin(), all.end(), 1000.0);
        state.counters["framesOver1ms"] = static_cast<double>(over) / static_cast<double>(all.size());
    }
    state.counters["storeBytes"] = static_cast<double>(size);
    state.counters["framesPerBackup"] = backupsTaken > 0 ? static_cast<double>(frames) / backupsTaken : 0.0;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PreferenceBackupFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
