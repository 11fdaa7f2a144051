#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the root of a screen or a panel, so the state dump can name the ones showing.
class UIPanel : public engine::Component {
public:
    enum class Kind { Screen, Panel };
    Kind kind = Kind::Panel;
};

// While its object shows, the mouse cursor is free so the player can point at the panel (desktop
// scheme); when the last such panel closes the cursor is locked again for looking around, if it was.
class UICursorRelease : public engine::Component {
public:
    void Update() override;
    void OnDisable() override;

private:
    bool _registered = false;
    static inline int _showing = 0;           // releases showing now
    static inline bool _restoreLock = false;  // the cursor was locked when the first one showed
};

}  // namespace game
