/*
 * Brings back the player and simulated bodies that drop below the catch height. The player is
 * checked every frame through a cached reference, while the search for a missing player and the
 * sweep over the bodies share a slower timer. Both paths move the transform, sync the physics
 * world and log where the thing fell.
 */
#include "game/core/WorldSafetyNet.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {
namespace {

// Just above the point, so the returned thing drops onto the floor rather than into it.
constexpr float kDropHeight = 0.5f;

// One decimal per axis, as in "(1.5, -10.2, 3.0)"; snprintf cuts longer text to fit the buffer.
std::string Where(const engine::Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

void WorldSafetyNet::Update() {
    if (engine::CharacterController* player = _player.Get())
        if (player->GetTransform().Position().y < catchHeight) ReturnPlayer(player->Owner());
    // Real time keeps the checks going at the same pace whatever the game's time scale.
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    if (now < _nextBodyCheck) return;
    _nextBodyCheck = now + bodyCheckInterval;
    // Runs only while the reference is empty or its player is gone; if several controllers carry
    // the tag, the last one found is kept.
    if (!_player.IsValid())
        for (engine::CharacterController* c : engine::FindAll<engine::CharacterController>())
            if (c->Owner().CompareTag("Player")) _player = c;
    CatchFallen();
}

int WorldSafetyNet::CatchFallen() {
    int caught = 0;
    // Repeated here because the player may have been found just now, and because this method can
    // be called on its own.
    if (engine::CharacterController* player = _player.Get();
        player && player->GetTransform().Position().y < catchHeight) {
        ReturnPlayer(player->Owner());
        ++caught;
    }
    engine::SceneObject* point = objectPoint.Get() ? objectPoint.Get() : playerPoint.Get();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    for (engine::RigidBody* body : physics ? physics->Bodies() : std::vector<engine::RigidBody*>()) {
        engine::Transform& t = body->GetTransform();
        // Kinematic bodies go where their code puts them (a carried object follows the player).
        if (body->IsKinematic() || t.Position().y >= catchHeight) continue;
        // Copied before the move, so the log names the place of the fall and not the return point.
        const engine::Vec3 fell = t.Position();
        const engine::Vec3 back =
            (point ? point->GetTransform().Position() : engine::Vec3(0)) + engine::Vec3(0, kDropHeight, 0);
        t.SetPosition(back);
        body->Stop();
        engine::Log::Warning(body->Owner().Name() + " fell out of the world at " + Where(fell) +
                                 "; put back at the " + (point ? point->Name() : std::string("origin")),
                             Name());
        ++caught;
    }
    // One sync after the loop covers all the moved bodies.
    if (caught > 0 && physics) physics->SyncTransforms();
    return caught;
}

void WorldSafetyNet::ReturnPlayer(engine::SceneObject& player) {
    const engine::Vec3 fell = player.GetTransform().Position();
    engine::SceneObject* point = playerPoint.Get();
    const engine::Vec3 back = point ? point->GetTransform().Position() : engine::Vec3(0);
    player.GetTransform().SetPosition(back);
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) physics->SyncTransforms();
    engine::Log::Warning("The player fell out of the world at " + Where(fell) + "; put back at the " +
                             (point ? point->Name() : std::string("origin")),
                         Name());
}

}  // namespace game
