#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the root of a screen or a panel, so the state dump can name the ones showing.
class UIPanel : public engine::Component {
public:
    enum class Kind { Screen, Panel };
    Kind kind = Kind::Panel;
};

// While its object shows, the panel holds the pointer (DesktopCursorRule): the cursor is free so the
// player can point at the panel, and the mouse does not look nor the keys walk; when the last such panel
// closes the cursor is locked again. Put it on the root of any panel that is clicked with the mouse.
class UICursorRelease : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
