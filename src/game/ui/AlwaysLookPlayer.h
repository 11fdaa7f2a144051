#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Player;

// Keeps an object turned away from the player along the ground, so signs read the right way round.
class AlwaysLookPlayer : public engine::Component {
public:
    void OnFirstFrame() override;
    void Update() override;

private:
    engine::Ref<Player> _player;
};

}  // namespace game
