#pragma once
#include "engine/core/Component.h"

namespace game {

// Turns its object slowly about the screen's axis (the shine behind a reward), on real time so it keeps
// turning while the game is paused.
class UIRotator : public engine::Component {
public:
    float degreesPerSecond = 20;
    void Update() override;
};

}  // namespace game
