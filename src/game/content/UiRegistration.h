#pragma once

namespace engine {
class Engine;
}

namespace game {

// The UI service, the screens' templates, the driver's `click NAME` and the `ui` section of the state dump.
void RegisterUi(engine::Engine& engine);

}  // namespace game
