/*
 * Rebuilds the object's rotation in each update from its own position and that of the player found
 * on the first frame, so rotation set elsewhere is overwritten.
 */
#include "game/ui/AlwaysLookPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/player/Player.h"

namespace game {

void AlwaysLookPlayer::OnFirstFrame() {
    _player = engine::FindFirst<Player>();
}

void AlwaysLookPlayer::Update() {
    Player* player = _player.Get();
    if (!player) return;
    engine::Vec3 away = GetTransform().Position() - player->GetTransform().Position();
    away.y = 0;
    // Normalizing a zero-length vector would give NaN.
    if (glm::length(away) < 1e-6f) {
        GetTransform().SetRotation(engine::Quat{1, 0, 0, 0});
        return;
    }
    GetTransform().SetRotation(engine::math::LookRotation(glm::normalize(away), engine::math::Up));
}

}  // namespace game
