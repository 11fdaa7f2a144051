#pragma once
#include "app/Options.h"

namespace app {

// `fryday --headless --bench day`: one game day in the restaurant with the first wave in and the
// cashier line full, the front customer leaving every few seconds as if served, the night finished
// early with the button. The same restaurant is then timed as long with nobody in it, and with as
// many bare walkers (the customers' agents, rigs and looks, only wandering). Prints what the
// customers add to a frame against what the bare crowd adds, the crowd's share, and customers
// spawned, removed and sent out stuck. With --frames N only N frames of the day are measured.
int RunDayBench(const Options& options);

}  // namespace app
