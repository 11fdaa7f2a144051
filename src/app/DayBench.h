#pragma once
#include "app/Options.h"

namespace app {

// `fryday --headless --bench day`: one game day in the restaurant with the first wave in and the
// cashier line full, the front customer leaving every few seconds as if served, the night finished
// early with the button. Prints the frame cost with and without customers, what the customers add,
// the crowd's share and its bare update in the same run, and customers spawned, removed and sent
// out stuck.
int RunDayBench(const Options& options);

}  // namespace app
