#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class Player;

// Keyboard and mouse: the engine's axes become the player's four input values; E and G start and
// finish interacting and drop what is held.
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
};

}  // namespace game
