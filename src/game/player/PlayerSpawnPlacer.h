#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// Puts the player at the level's spawn marker once the level is in play (the level appears on the game
// manager's first frame, which comes before the player's).
class PlayerSpawnPlacer : public engine::Component {
public:
    static constexpr const char* kSpawnMarkerNames[] = {"Player Spawn Point", "Player Spawn", "Player Start"};

    void OnFirstFrame() override;
    // Moves the player's body to a position, keeping the physics in step (teleport).
    static void PlaceAt(engine::SceneObject& player, const engine::Vec3& position);
};

}  // namespace game
