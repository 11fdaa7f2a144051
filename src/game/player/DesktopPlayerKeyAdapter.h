#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace game {

// Binds one key to handlers set up in the scene: raised when the key goes down (default), goes up,
// or every frame it is held.
class DesktopPlayerKeyAdapter : public engine::Component {
public:
    engine::KeyCode keyCode = engine::KeyCode::None;
    bool isGetKeyDown = true;
    bool isGetKeyUp = false;
    engine::Event<> OnInputPerformed;

    void Update() override;
};

}  // namespace game
