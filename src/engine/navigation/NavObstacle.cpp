/*
 * Registers the obstacle with the navigation world while it is enabled; dropping _carved
 * afterwards lets a later enable carve it afresh.
 */
#include "engine/navigation/NavObstacle.h"

#include "engine/navigation/NavigationWorld.h"

namespace engine {

void NavObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Current()) world->AddObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (NavigationWorld* world = NavigationWorld::Current()) world->RemoveObstacle(*this);
    _carved = false;
}

}  // namespace engine
