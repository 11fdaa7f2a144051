#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// A place on the player where carried objects ride, found by its ID.
class ObjectHoldPoint : public engine::Component {
public:
    std::string id;

    const std::string& ID() const { return id; }
    // Kept for holders that want to react; nothing needs to happen on the point itself.
    void Hold() {}
    void Release() {}
};

}  // namespace game
