#pragma once

namespace engine {
class Engine;
}

namespace game {

// The driver's hands verbs and dumps: `spawn TEMPLATE-ID [X Y Z]` (a pack at the delivery point by
// default; a product ID names its pack), `hold KEY SECONDS`, and the `interaction`, `held` and
// `shelves` sections.
void RegisterHands(engine::Engine& engine);

}  // namespace game
