#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Puts the saved interface size and vsync switch on the UI and the window: when the game starts and
// whenever either setting changes.
class UISettingsDisplay : public engine::Component {
public:
    static void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId _listener = 0;
    bool _listening = false;
};

}  // namespace game
