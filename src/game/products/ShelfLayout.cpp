/*
 * Picks the next slot from the last and first listed products alone, so gaps in the middle of the
 * list are not looked at.
 */
#include "game/products/ShelfLayout.h"

namespace game {

ShelfSlot FindShelfSlot(const std::vector<engine::Vec3>& positions, const std::vector<float>& widths,
                        float width, float depth, const engine::Vec3& first, const engine::Vec3& last) {
    const std::size_t n = positions.size();
    if (n == 0) return {true, first, 0};
    auto widthAt = [&](std::size_t i) { return i < widths.size() ? widths[i] : width; };

    engine::Vec3 c = positions[n - 1];
    // Centres sit half of each width apart: after a product of width 1 at x 2, one of width 0.5
    // goes to 2 - 0.5 - 0.25 = 1.25.
    c.x = positions[n - 1].x - widthAt(n - 1) * 0.5f - width * 0.5f;
    if (c.x < last.x) {
        c.x = first.x;
        c.z += depth;
    }
    if (c.z <= last.z) return {true, c, static_cast<int>(n)};

    c = positions[0];
    c.x = positions[0].x + widthAt(0) * 0.5f + width * 0.5f;
    if (c.x > first.x) {
        c.x = first.x;
        c.z -= depth;
    }
    if (c.z >= first.z && c.z <= last.z) return {true, c, 0};
    return {false, c, 0};
}

}  // namespace game
