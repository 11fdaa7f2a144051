#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// One static piece of the building (floor, wall, counter...): its size and the name of its
// material ("floor_tiles", "wall_cream", "counter_red", "kitchen_steel", "wood", "glass"...), for
// whoever gives the level its looks. Its collider sits on the same object, centred on it.
class LevelBlock : public engine::Component {
public:
    engine::Vec3 size{1};
    std::string material;
    // A wall that an expansion takes away: it carves the navigation mesh instead of being baked
    // into it, so the mesh opens when the wall is switched off.
    bool removable = false;
    std::string expansion;  // the expansion area it closes off, when removable
};

}  // namespace game
