/*
 * Rebuilds the list of expansion-linked objects on every call, then activates them in a second
 * pass, once the list is complete; returns itself for chaining.
 */
#include "game/furniture/ExpandsManager.h"

#include "engine/core/SceneObject.h"
#include "game/furniture/ExpandReleatedObject.h"

namespace game {

ExpandsManager* ExpandsManager::Initialize() {
    _expandReleatedObjects.clear();
    for (ExpandReleatedObject* linked : Owner().FindAllInChildren<ExpandReleatedObject>(true))
        _expandReleatedObjects.emplace_back(linked);
    for (const auto& ref : _expandReleatedObjects)
        if (ExpandReleatedObject* linked = ref.Get()) linked->Owner().SetActive(true);
    return this;
}

}  // namespace game
