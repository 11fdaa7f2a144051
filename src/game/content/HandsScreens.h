#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class UIManager;

// The gameplay screen's pieces for the player's hands: the aim dot and target panel, the hold panel
// with its drop button, and the pack panel with its buttons and hints. On the desktop scheme the
// open-pack action (Q) opens and closes a carried pack and the put-on-shelf action (F) puts a product on
// the aimed shelf; the hints name the keys bound to them.
void BuildHandsPanels(engine::SceneObject& screen, UIManager& manager, bool touch);

}  // namespace game
