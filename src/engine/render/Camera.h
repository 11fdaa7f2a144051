#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/math/Math.h"

namespace engine {

// A view into the world. The renderer draws through the main camera (the first enabled one marked
// main, else the first enabled one, in the order they were enabled).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200.0f;
    bool isMain = true;

    static Camera* Main();

    // Right-handed GL matrices for a left-handed world (+Z forward): the view flips Z.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    // Screen point in pixels (origin bottom left, z = distance in front) of a world point.
    Vec3 WorldToScreenPoint(const Vec3& world, int width, int height) const;
    // The ray through a screen point in pixels: origin and normalised direction.
    void ScreenPointToRay(const Vec2& screen, int width, int height, Vec3& origin, Vec3& direction) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen, int width, int height) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EnabledList<Camera, ListOrder::Enabled>::Membership _listed;
};

}  // namespace engine
