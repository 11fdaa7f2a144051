#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class Player;

// Keyboard, mouse and game controller: the move actions (smoothed as the engine's key axes are) plus the
// left stick, and the mouse plus the right stick, become the player's four input values; the interact
// action starts and finishes interacting, the drop action drops what is held. Keys and buttons come from
// the action map (InputBindings).
class DesktopPlayerInputManager : public engine::Component {
public:
    engine::Ref<Player> player;
    float VerticalInput = 0;
    float HorizontalInput = 0;
    float MouseXInput = 0;
    float MouseYInput = 0;

    // The interaction manager's InteractPerformStarted/InteractPerformFinished and the hold manager's
    // DropPerformed listen here.
    engine::Event<> OnInteractPerformStarted;
    engine::Event<> OnInteractPerformFinished;
    engine::Event<> OnDropPerformed;

    void Update() override;
    // One frame of input, for a frame of dt seconds.
    void Step(float dt);

private:
    float _keyVertical = 0;
    float _keyHorizontal = 0;
};

}  // namespace game
