#pragma once
#include <span>

#include "engine/math/Math.h"

// The shapes behind jump, punch and path tweens, apart from the tween bookkeeping.
namespace engine::tweencurves {

// Height factor of a hop at progress t of numJumps equal hops: 0 at every take-off and landing,
// 1 at the top of each hop.
float JumpHop(float t, int numJumps);

// Signed share of the punch at progress t: 0 at both ends, +1 at the first peak, then swings that
// die away linearly. The number of half swings grows with vibrato × duration (at least 2);
// elasticity scales the swings past the start (0: none, 1: as far as the forward ones).
float PunchWave(float t, float duration, int vibrato, float elasticity);

// Catmull-Rom through points[0..n-1] at progress t in [0, 1]: every segment gets an equal share of
// t and the curve passes through every point; the end points serve as their own outer controls.
Vec3 CatmullRom(std::span<const Vec3> points, float t);

}  // namespace engine::tweencurves
