/*
 * Stateless rotation, angle and stepping helpers that take and return degrees, with radians only
 * inside. Euler and EulerAngles are a pair: the second reads its angles from the matrix that the
 * first one's multiplication order produces, so a change of order in one must be made in the
 * other.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat Euler(float pitchDeg, float yawDeg, float rollDeg) {
    const Quat yaw = glm::angleAxis(glm::radians(yawDeg), Up);
    const Quat pitch = glm::angleAxis(glm::radians(pitchDeg), Right);
    const Quat roll = glm::angleAxis(glm::radians(rollDeg), Forward);
    return glm::normalize(yaw * pitch * roll);
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.0001 wraps to just under 360; this makes it read 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Euler(): q = yaw(Y) * pitch(X) * roll(Z).
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near 90 degrees of pitch, yaw and roll turn about the same axis and cannot be told
        // apart, so yaw takes the whole turn.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1), f);  // looking straight up or down
    r = glm::normalize(r);
    // Recomputed from f and r, so the axes stay perpendicular even when the given up leans.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns map +X, +Y, +Z
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 0 to 1 in steps of 0.4 gives 0.4,
    // 0.8, 1.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 becomes 20; exactly -180 becomes 180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float InverseLerp(float a, float b, float v) {
    // An empty range would divide by zero. A reversed one works: a = 20, b = 10, v = 15 gives 0.5.
    if (a == b) return 0;
    return Clamp01((v - a) / (b - a));
}

}  // namespace engine::math
