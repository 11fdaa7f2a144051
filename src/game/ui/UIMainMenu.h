#pragma once
#include "engine/core/Component.h"

namespace game {

// The title screen shown in the Ready state (when the game does not skip it).
class UIMainMenu : public engine::Component {
public:
    // The play button: the level starts.
    void OnPlayButtonClick();
};

}  // namespace game
