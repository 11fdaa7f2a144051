#pragma once
#include "app/Options.h"

namespace app {

// `fryday --bench render`: the game in a window with 20 characters walking the restaurant; one JSON line
// with the frame time split into simulation, culling and submission, and the draw calls and triangles.
int RunRenderBench(const Options& options);

}  // namespace app
