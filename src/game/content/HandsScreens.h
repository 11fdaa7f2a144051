#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class UIManager;

// The gameplay screen's pieces for the player's hands: the aim dot and target panel, the hold panel
// with its drop button, and the pack panel with its buttons and hints. On the desktop scheme Q opens
// and closes a carried pack and F puts a product on the aimed shelf.
void BuildHandsPanels(engine::SceneObject& screen, UIManager& manager, bool touch);

}  // namespace game
