#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class UISettingsControls;

// The controls page, over the settings card: every action with its key and controller button, the right
// stick's look sensitivity and invert switch, and "Reset to defaults".
UISettingsControls& BuildControlsPanel(engine::SceneObject& settingsPanel);

}  // namespace game
