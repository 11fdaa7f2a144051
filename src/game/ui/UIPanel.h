#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

// Marks the button that steps back out of its screen (the laptop's close, the price panel's Cancel, the
// desk's leave): the back key presses it as a click would, so it does exactly what the button does, and
// only when a click could (shown, on screen, interactable, not covered). Of several a click could reach,
// the one shown last is in front.
class UIStepBackButton : public engine::Component {
public:
    // Clicks the front one a click would reach now; false when none could be clicked.
    static bool StepBack();

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<engine::Ref<UIStepBackButton>> _shown;
};

}  // namespace game
