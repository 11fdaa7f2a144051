/*
 * Collects the geometry under the owner and hands it to the navigation world, remembering the
 * result so that destruction clears the mesh only after a successful build.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

bool NavMeshSurface::Build() {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) return false;
    _built = world->Build(NavigationWorld::CollectGeometry(&Owner(), layerMask));
    return _built;
}

void NavMeshSurface::OnCreate() {
    Build();
}

void NavMeshSurface::OnDestroy() {
    if (!_built) return;
    if (NavigationWorld* world = NavigationWorld::Current()) world->Clear();
}

}  // namespace engine
