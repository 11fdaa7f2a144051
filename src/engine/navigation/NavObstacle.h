#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A box that carves itself out of the navigation mesh while enabled (furniture). The box is its
// object's, scaled and turned about the vertical axis, grown by the agents' radius.
class NavObstacle : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    unsigned _obstacleRef = 0;
    bool _carved = false;
    std::uint64_t _version = ~std::uint64_t(0);
    Vec3 _carvedCenter{0};
    float _carvedYaw = 0;
    Vec3 _carvedSize{0};
    Vec3 _carvedOffset{0};
};

}  // namespace engine
