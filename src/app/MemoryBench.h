#pragma once
#include "app/Options.h"

namespace app {

// `fryday --bench memory`: the peak resident memory of a headless run (600 frames unless --frames).
int RunMemoryBench(const Options& options);

}  // namespace app
