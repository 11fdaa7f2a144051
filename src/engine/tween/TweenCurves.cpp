/*
 * Computes the shapes of jumps, punches and paths as pure functions of progress. JumpHop and
 * PunchWave return factors for the caller to scale, while CatmullRom returns a position.
 */
#include "engine/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tweencurves {

float JumpHop(float t, int numJumps) {
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    // Counts below 1 are treated as one hop. With two hops, t = 0.25 gives f = 0.5 and the full
    // height of 1.
    const float hops = static_cast<float>(std::max(1, numJumps));
    const float s = t * hops;
    const float f = s - std::floor(s);
    return 4.0f * f * (1.0f - f);
}

float PunchWave(float t, float duration, int vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    // Vibrato 10 over 0.5 seconds gives 5 half swings. The small subtraction keeps a product just
    // above 5 through rounding from becoming 6.
    const int halfSwings =
        std::max(2, static_cast<int>(std::ceil(std::max(0.0f, vibrato * duration) - 1e-4f)));
    const float n = static_cast<float>(halfSwings);
    const float firstPeak = 0.5f / n;
    // Full strength up to the first peak, then a straight fade to nothing at the end.
    const float decay = t <= firstPeak ? 1.0f : (1.0f - t) / (1.0f - firstPeak);
    float s = std::sin(n * std::numbers::pi_v<float> * t);
    if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * decay;
}

Vec3 CatmullRom(std::span<const Vec3> points, float t) {
    if (points.empty()) return Vec3(0);
    const std::size_t n = points.size();
    if (n == 1 || !(t > 0.0f)) return points.front();
    if (t >= 1.0f) return points.back();
    const std::size_t segments = n - 1;
    const float scaled = t * static_cast<float>(segments);
    // The cap keeps points[i + 1] in range if rounding lifts scaled to the segment count. With
    // four points, t = 0.5 gives scaled = 1.5, so i = 1 and u = 0.5.
    const std::size_t i = std::min(segments - 1, static_cast<std::size_t>(scaled));
    const float u = scaled - static_cast<float>(i);
    const Vec3& p0 = points[i == 0 ? 0 : i - 1];
    const Vec3& p1 = points[i];
    const Vec3& p2 = points[i + 1];
    const Vec3& p3 = points[std::min(n - 1, i + 2)];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace engine::tweencurves
