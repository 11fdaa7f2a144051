/*
 * Moves the player on its first frame to the first spawn marker found, trying the names in their
 * listed order, and leaves it in place with a log line when there is none.
 */
#include "game/player/PlayerSpawnPlacer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/PlayerMovementController.h"

namespace game {

void PlayerSpawnPlacer::OnFirstFrame() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    for (const char* name : kSpawnMarkerNames) {
        if (engine::SceneObject* marker = engine->FindObject(name)) {
            PlaceAt(Owner(), marker->GetTransform().Position());
            // Only the marker's turn about the vertical axis is used, so a tilted marker does not
            // tip the body over.
            Owner().GetTransform().SetRotation(
                engine::math::Euler(0, marker->GetTransform().EulerAngles().y, 0));
            return;
        }
    }
    engine::Log::Info("No player spawn marker in the level; the player starts where it was built", Name());
}

void PlayerSpawnPlacer::PlaceAt(engine::SceneObject& player, const engine::Vec3& position) {
    player.GetTransform().SetPosition(position);
    // The transform was written directly, so physics is brought up to date at once rather than
    // working from the old position.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) physics->SyncTransforms();
}

}  // namespace game
