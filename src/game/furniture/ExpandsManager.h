#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ExpandReleatedObject;

// Sits below the game manager and wakes the expansion-linked objects below it at start, so that
// those authored switched off take part too: each then applies its expansion's state on its first
// frame.
class ExpandsManager : public engine::Component {
public:
    // Collects every ExpandReleatedObject below this one, inactive ones included, in hierarchy
    // order, and switches each one's object on.
    ExpandsManager* Initialize();

    const std::vector<engine::Ref<ExpandReleatedObject>>& ExpandReleatedObjects() const {
        return _expandReleatedObjects;
    }

private:
    std::vector<engine::Ref<ExpandReleatedObject>> _expandReleatedObjects;
};

}  // namespace game
