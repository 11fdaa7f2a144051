#pragma once
#include "engine/math/Math.h"

namespace game {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Conversions between world, viewport, screen and canvas positions, and small vector helpers.
// Cameras and canvases are passed as the values these need (a viewport point, a size), so the helpers
// stay independent of the screen classes.
struct ConversionExtensions {
    // v is the camera's viewport point of the world position (0..1 across the view): the canvas
    // position (v.x × w − w/2, v.y × h − h/2) for a canvas of size (w, h).
    static engine::Vec2 CalculateRectPositionByViewportPoint(const engine::Vec3& viewportPoint,
                                                             const engine::Vec2& canvasSize);
    // Any camera with WorldToViewportPoint(Vec3) -> Vec3.
    template <class Camera>
    static engine::Vec2 CalculateRectPositionByWorldPosition(const engine::Vec3& worldPos,
                                                             const Camera& camera,
                                                             const engine::Vec2& canvasSize) {
        return CalculateRectPositionByViewportPoint(camera.WorldToViewportPoint(worldPos), canvasSize);
    }
    static engine::Vec2 CalculateRectPositionByScreenPosition(const engine::Vec2& screenPos,
                                                              const engine::Vec2& screenSize,
                                                              const engine::Vec2& canvasSize);
    // Camera-space canvases only; any other mode logs an error and gives the zero vector.
    static engine::Vec2 ScreenToCanvasPosition(const engine::Vec2& screenPosition,
                                               const engine::Vec2& screenSize, const engine::Vec2& canvasSize,
                                               CanvasRenderMode mode);

    // Counter-clockwise for positive degrees.
    static engine::Vec2 Rotate(const engine::Vec2& v, float degrees);
    // x and z about the vertical axis, y unchanged.
    static engine::Vec3 Rotate(const engine::Vec3& v, float degrees);
    static engine::Vec3 Right(const engine::Vec3& b, const engine::Vec3& refAxis);
    static engine::Vec2 XZ(const engine::Vec3& v) { return {v.x, v.z}; }
    static engine::Vec3 X_Z(const engine::Vec2& v, float yValue = 0.0f) { return {v.x, yValue, v.y}; }
    static engine::Vec3 Y0(const engine::Vec3& v) { return {v.x, 0.0f, v.z}; }
    static engine::Vec3 CenterOfScreen(const engine::Vec2& screenSize) {
        return {screenSize.x / 2.0f, screenSize.y / 2.0f, 0.0f};
    }
    static bool DistanceCheck(const engine::Vec3& origin, const engine::Vec3& point, float distance);
};

}  // namespace game
