/*
 * Maps a benchmark's name to the function that runs it and passes that function's exit code on, or
 * returns 2 for an unknown name.
 */
#include "app/Bench.h"

#include <cstdio>
#include <functional>
#include <map>

#include "app/BootBench.h"
#include "app/CrowdBench.h"
#include "app/DayBench.h"
#include "app/MemoryBench.h"
#include "app/RenderBench.h"

namespace app {
namespace {

using BenchFunction = std::function<int(const Options&)>;

const std::map<std::string, BenchFunction>& Benches() {
    // Adding an entry here is enough to make a benchmark runnable and to have it named in the
    // error text, which walks the map in alphabetical order.
    static const std::map<std::string, BenchFunction> benches = {
        {"boot", RunBootBench},     {"crowd", RunCrowdBench},   {"day", RunDayBench},
        {"memory", RunMemoryBench}, {"render", RunRenderBench},
    };
    return benches;
}

}  // namespace

int RunBench(const std::string& name, const Options& options) {
    const auto& benches = Benches();
    auto it = benches.find(name);
    if (it == benches.end()) {
        std::fprintf(stderr, "fryday: unknown benchmark: %s (known:", name.c_str());
        for (const auto& [n, f] : benches) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, ")\n");
        return 2;
    }
    return it->second(options);
}

}  // namespace app
