// A backup of a 1 MB store as the game takes it: a few pages each frame. Each iteration is one frame's
// step (a backup's first frame opens it); `framesPerBackup` is how many frames one whole backup takes (60
// is one second of play) and the worst frames of each kind: the one that starts a backup, a
// step, and the one that finishes it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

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
    engine::PreferenceBackups backups(file);
    long frames = 0;
    long backupsTaken = 0;
    double worstStart = 0.0, worstStep = 0.0, worstFinish = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Starting one is part of the frame that starts it.
        const bool starting = !backups.InProgress();
        if (starting) {
            backups.Begin();
            ++backupsTaken;
        }
        backups.Update(1.0 / 60.0);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        double& slot = starting ? worstStart : backups.InProgress() ? worstStep : worstFinish;
        slot = std::max(slot, us);
        ++frames;
    }
    state.counters["worstStartUs"] = worstStart;
    state.counters["worstStepUs"] = worstStep;
    state.counters["worstFinishUs"] = worstFinish;
    state.counters["storeBytes"] = static_cast<double>(size);
    state.counters["framesPerBackup"] = backupsTaken > 0 ? static_cast<double>(frames) / backupsTaken : 0.0;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PreferenceBackupFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
