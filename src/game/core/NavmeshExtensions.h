#pragma once
#include "engine/math/Math.h"

namespace game {

struct NavmeshExtensions {
    // Up to 30 tries: a random point inside the sphere of `range` around `center`, sampled onto the
    // navigation mesh (any area) within 1.0. The first hit goes to `result`; after 30 misses `result`
    // is the zero vector and the answer is false.
    static bool RandomPoint(const engine::Vec3& center, float range, engine::Vec3& result);
};

}  // namespace game
