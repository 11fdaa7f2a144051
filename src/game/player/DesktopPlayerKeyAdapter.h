#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include "engine/input/KeyCode.h"

namespace game {

// Binds one action of the action map (or, without one, a fixed key) to handlers set up in the scene:
// raised when it goes down (default), goes up, or every frame it is held.
class DesktopPlayerKeyAdapter : public engine::Component {
public:
    std::string action;
    engine::KeyCode keyCode = engine::KeyCode::None;
    bool isGetKeyDown = true;
    bool isGetKeyUp = false;
    engine::Event<> OnInputPerformed;

    void Update() override;
};

}  // namespace game
