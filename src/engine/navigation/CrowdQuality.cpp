/*
 * Compares each pair of members once per frame and adds the result to running totals, while _close
 * carries each close pair's time from one frame to the next.
 */
#include "engine/navigation/CrowdQuality.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CrowdQuality::AddFrame(const std::vector<Member>& members, float dt) {
    ++_frames;
    std::map<std::pair<int, int>, float> close;
    const int n = static_cast<int>(members.size());
    for (int i = 0; i < n; ++i) {
        const Member& a = members[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j) {
            const Member& b = members[static_cast<std::size_t>(j)];
            const float dx = a.position.x - b.position.x, dz = a.position.z - b.position.z;
            const float sum = a.radius + b.radius;
            const float d2 = dx * dx + dz * dz;
            // Compares squares to spare the root: radii of 0.35 each give a limit of 1.4, and
            // pairs at or beyond it do not count towards the minimum distances either.
            if (d2 >= 4 * sum * sum) continue;
            ++_inRange;
            const float d = std::sqrt(d2);
            _minDistance = std::min(_minDistance, d);
            if (sum > 0) _minShare = std::min(_minShare, d / sum);
            if (d < sum) ++_overlaps;
            if (d < deepShare * sum) ++_deep;
            if (d < closeShare * sum) {
                // Indices stand for identity across frames, so members must keep their order.
                const auto key = std::make_pair(i, j);
                const auto was = _close.find(key);
                const float held = (was != _close.end() ? was->second : 0.0f) + dt;
                close[key] = held;
                _longestClose = std::max(_longestClose, held);
            }
        }
    }
    // Pairs no longer close drop out here, so their time restarts at zero.
    _close = std::move(close);
}

}  // namespace engine
