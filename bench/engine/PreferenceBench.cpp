// Cost of one preference write (its own durable transaction) and one read, on the SQLite store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"

namespace {

// Times single reads and writes on a SQLite store that already holds other entries. Each benchmark
// builds its own TempStore ahead of its loop, so neither filling the store nor cleaning up is
// timed.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fryday-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _folder = pattern;
        store = engine::OpenSqlitePreferenceStore(_folder / "prefs.sqlite");
        // A realistic amount of saved state around the keys being measured.
        for (int i = 0; i < 200; ++i)
            store->SetString("Shelf" + std::to_string(i) + "_Save", R"({"ProductIDs":[]})");
    }
    ~TempStore() {
        // Closes the store before its folder is deleted. Members are destroyed only after this
        // body, so without the reset the files would be removed while still in use.
        store.reset();
        std::error_code ec;
        if (!_folder.empty()) std::filesystem::remove_all(_folder, ec);
    }
    std::unique_ptr<engine::PreferenceStore> store;

private:
    std::filesystem::path _folder;
};

void BM_SqliteSetInt(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    for (auto _ : state) temp.store->SetInt("EnergyCurrency", ++value);
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteSetString(benchmark::State& state) {
    TempStore temp;
    std::string save = R"({"ProductIDs":["Burger","Burger","Fries","Cola","Cola","Cola","Nuggets"]})";
    int n = 0;
    for (auto _ : state) {
        // Overwrites the last character in place, '1' to '9' and then '0', so the length stays
        // fixed while each write differs from the one before.
        save.back() = static_cast<char>('0' + (++n % 10));
        temp.store->SetString("Shelf3_Save", save);
    }
}
BENCHMARK(BM_SqliteSetString);

void BM_SqliteGetInt(benchmark::State& state) {
    TempStore temp;
    temp.store->SetInt("CurrentLevelIndex", 4);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("CurrentLevelIndex"));
}
BENCHMARK(BM_SqliteGetInt);

// Nothing in this benchmark stores the key, so each read takes the miss path and returns the
// fallback.
void BM_SqliteGetFloatAbsent(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetFloat("Currency", 10000.0f));
}
BENCHMARK(BM_SqliteGetFloatAbsent);

}  // namespace
