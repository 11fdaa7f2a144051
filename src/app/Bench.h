#pragma once
#include <string>

#include "app/Options.h"

namespace app {

// Whole-game benchmarks run by `fryday --bench NAME`; each prints one JSON line on stdout.
int RunBench(const std::string& name, const Options& options);

}  // namespace app
