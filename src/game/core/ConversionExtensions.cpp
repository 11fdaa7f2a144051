/*
 * Stateless vector arithmetic. The canvas conversions turn a position into a fraction of the view
 * or screen, then scale it to a canvas whose origin is its centre. The remaining helpers rotate,
 * build a perpendicular vector and compare distances.
 */
#include "game/core/ConversionExtensions.h"

#include <cmath>

#include "engine/core/Log.h"

namespace game {

engine::Vec2 ConversionExtensions::CalculateRectPositionByViewportPoint(const engine::Vec3& v,
                                                                        const engine::Vec2& canvasSize) {
    const float w = canvasSize.x;
    const float h = canvasSize.y;
    return {v.x * w - w * 0.5f, v.y * h - h * 0.5f};
}

engine::Vec2 ConversionExtensions::CalculateRectPositionByScreenPosition(const engine::Vec2& screenPos,
                                                                         const engine::Vec2& screenSize,
                                                                         const engine::Vec2& canvasSize) {
    // A screen without area has no fractions to compute; returning the canvas centre avoids a
    // division by zero.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return {0.0f, 0.0f};
    return CalculateRectPositionByViewportPoint(
        {screenPos.x / screenSize.x, screenPos.y / screenSize.y, 0.0f}, canvasSize);
}

engine::Vec2 ConversionExtensions::ScreenToCanvasPosition(const engine::Vec2& screenPosition,
                                                          const engine::Vec2& screenSize,
                                                          const engine::Vec2& canvasSize,
                                                          CanvasRenderMode mode) {
    if (mode != CanvasRenderMode::ScreenSpaceCamera) {
        engine::Log::Error("RenderMode should be ScreenSpaceCamera. Other render modes not supported yet!");
        return {0.0f, 0.0f};
    }
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return {0.0f, 0.0f};
    // Subtracting the half first puts the screen's middle at zero: x = 270 on a 1080 wide screen
    // gives 0.25 - 0.5 = -0.25, which is -200 on an 800 wide canvas.
    return {(screenPosition.x / screenSize.x - 0.5f) * canvasSize.x,
            (screenPosition.y / screenSize.y - 0.5f) * canvasSize.y};
}

engine::Vec2 ConversionExtensions::Rotate(const engine::Vec2& v, float degrees) {
    const float radians = glm::radians(degrees);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vec3 ConversionExtensions::Rotate(const engine::Vec3& v, float degrees) {
    // z takes the place of y in the flat rotation, so 90 degrees turns +x into +z.
    const engine::Vec2 xz = Rotate(engine::Vec2{v.x, v.z}, degrees);
    return {xz.x, v.y, xz.y};
}

engine::Vec3 ConversionExtensions::Right(const engine::Vec3& b, const engine::Vec3& refAxis) {
    // Taking refAxis off b changes nothing but rounding, as refAxis × refAxis is zero. The result
    // is perpendicular to both inputs, isn't normalised, and is zero when they are parallel.
    return glm::cross(refAxis, b - refAxis);
}

bool ConversionExtensions::DistanceCheck(const engine::Vec3& origin, const engine::Vec3& point,
                                         float distance) {
    const engine::Vec3 d = point - origin;
    // Comparing squares saves the square root; a point exactly at the distance doesn't count as
    // within it.
    return glm::dot(d, d) < distance * distance;
}

}  // namespace game
