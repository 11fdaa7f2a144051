#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace game {

// Where the next product goes on a shelf whose rows run from the first point's x towards the last
// point's x (decreasing x) and follow each other from the first point's z towards the last's
// (increasing z). All positions are in the shelf's own space.
struct ShelfSlot {
    bool available = false;
    engine::Vec3 position{0.0f};
    int index = 0;  // where the product enters the shelf's list
};

// `positions` and `widths` describe the products already on the shelf, in list order; `width` and
// `depth` are the new product's. The back of the list is tried first, then the front (which fills in
// what was taken from the start of the shelf).
ShelfSlot FindShelfSlot(const std::vector<engine::Vec3>& positions, const std::vector<float>& widths,
                        float width, float depth, const engine::Vec3& first, const engine::Vec3& last);

}  // namespace game
