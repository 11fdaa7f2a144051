#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/Character.h"

namespace game {

// A kitchen worker: a character whose two behaviours cook the waiting orders and carry the trays to
// the service counter, one after the other.
class KitchenWorker : public Character {
public:
    engine::Ref<engine::SceneObject> serviceSpawnPoint;  // where a carried tray is held

    engine::SceneObject* ServiceSpawnPoint() const { return serviceSpawnPoint.Get(); }
};

}  // namespace game
