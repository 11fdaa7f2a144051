// A backup of a 1 MB store as the game takes it: a few pages each frame. Each iteration is one frame's
// step; `framesPerBackup` is how many frames one whole backup takes (60 is one second of play).
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
        for (int i = 0; i < 1024; ++i) store->SetString("Key" + std::to_string(i), std::string(1000, 'x'));
        store->Flush();
    }
    const auto size = std::filesystem::file_size(file);
    engine::PreferenceBackups backups(file);
    long frames = 0;
    long backupsTaken = 0;
    for (auto _ : state) {
        // Starting one is part of the frame that starts it.
        if (!backups.InProgress()) {
            backups.Begin();
            ++backupsTaken;
        }
        backups.Update(1.0 / 60.0);
        ++frames;
    }
    state.counters["storeBytes"] = static_cast<double>(size);
    state.counters["framesPerBackup"] = backupsTaken > 0 ? static_cast<double>(frames) / backupsTaken : 0.0;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PreferenceBackupFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
