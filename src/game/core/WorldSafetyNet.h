#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class CharacterController;
}  // namespace engine

namespace game {

// The net below the world: whatever falls through a gap of the level comes back instead of falling for
// ever. The player (the object tagged "Player") is put back at the player point; any other simulated
// body (a thrown pack, trash) at the object point, so nothing paid for is lost. Each catch is logged.
class WorldSafetyNet : public engine::Component {
public:
    // Below this height nothing belongs to the world.
    float catchHeight = -10.0f;
    engine::Ref<engine::SceneObject> playerPoint;
    // Where caught objects come back; the player point when there is none.
    engine::Ref<engine::SceneObject> objectPoint;
    // Seconds of real time between two looks at the bodies (the player, once found, every frame).
    float bodyCheckInterval = 0.5f;

    void Update() override;
    // Looks now: brings back everything below the catch height; returns how many it brought back.
    int CatchFallen();

private:
    void ReturnPlayer(engine::SceneObject& player);
    engine::Ref<engine::CharacterController> _player;
    float _nextBodyCheck = 0;
};

}  // namespace game
