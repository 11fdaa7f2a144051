#pragma once
// The engine's vector types are glm's; these aliases and helpers keep game code short.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float a = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {
constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Right{1, 0, 0};
constexpr Vec3 Forward{0, 0, 1};  // +Z is forward, +Y up, +X right (left-handed view of the world)

// Rotation from Euler angles in degrees, applied Z then X then Y (yaw last).
Quat Euler(float pitchDeg, float yawDeg, float rollDeg = 0.0f);
Quat Euler(const Vec3& degrees);
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
float Angle(const Vec3& a, const Vec3& b);  // degrees
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float DeltaAngle(float current, float target);  // shortest difference, degrees in (-180, 180]
float InverseLerp(float a, float b, float v);
}  // namespace math

}  // namespace engine
