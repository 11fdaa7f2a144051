#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Builds the navigation mesh from the static colliders under its object when that object is
// created (the level) and clears it when that object is destroyed.
class NavMeshSurface : public Component {
public:
    std::uint32_t layerMask = 0xFFFFFFFFu;
    bool Build();
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _built = false;
};

}  // namespace engine
