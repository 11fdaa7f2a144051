#pragma once
#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

// The window, renderer and input of a windowed run; false (logged) when no window can be opened.
bool CreatePlatformServices(engine::Engine& engine, const Options& options);

}  // namespace app
