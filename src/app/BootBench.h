#pragma once
#include "app/Options.h"

namespace app {

// `fryday --bench boot`: the time from start to the Gameplay state, split into catalogue loading,
// scene assembly and the loading bar's wait. Runs on a fresh data folder unless --data-dir is given.
int RunBootBench(const Options& options);

}  // namespace app
