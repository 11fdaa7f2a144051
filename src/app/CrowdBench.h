#pragma once
#include "app/Options.h"

namespace app {

// `fryday --headless --bench crowd --agents N`: N wandering walkers in the restaurant; prints the
// median and 95th-percentile cost of a frame with and without them, the crowd update's share and
// the navigation mesh's build time (600 measured frames unless --frames).
int RunCrowdBench(const Options& options);

}  // namespace app
