/*
 * Keeps the list of enabled cameras, picks the main one and converts between world and screen
 * coordinates. The owner's transform supplies position and rotation; its scale is not used. Camera
 * space has z forward and only ViewMatrix mirrors it for GL, so the screen and ray methods work
 * with positive depth in front. Screen points are pixels with y up from the bottom.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The first active camera flagged isMain wins; without one the first active camera serves, and
// null means there is none.
Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* camera : EnabledList<Camera, ListOrder::Enabled>::All()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->isMain) return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

void Camera::OnEnable() {
    EnabledList<Camera, ListOrder::Enabled>::Join(this, _listed);
}
void Camera::OnDisable() {
    EnabledList<Camera, ListOrder::Enabled>::Leave(this, _listed);
}
void Camera::OnDestroy() {
    EnabledList<Camera, ListOrder::Enabled>::Leave(this, _listed);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = Owner().GetTransform();
    // World to camera, then mirror Z so the camera looks down -Z as GL expects.
    Mat4 rotation = glm::mat4_cast(glm::inverse(t.Rotation()));
    Mat4 view = rotation * glm::translate(Mat4(1), -t.Position());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * view;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    const Vec4 clip = ViewProjection(aspect) * Vec4(world, 1);
    const Vec3 local =
        glm::inverse(Owner().GetTransform().Rotation()) * (world - Owner().GetTransform().Position());
    // On the camera's own plane the divide by w would blow up, so x and y are 0 there.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, local.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // NDC -1..1 maps to 0..width, so 0 lands at 960 of 1920. Behind the camera x and y come out
    // mirrored; callers must check that z, the forward distance, is positive.
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, local.z};
}

void Camera::ScreenPointToRay(const Vec2& screen, int width, int height, Vec3& origin,
                              Vec3& direction) const {
    const Transform& t = Owner().GetTransform();
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    const float ny = (height > 0 ? screen.y / height : 0.5f) * 2 - 1;
    const float nx = (width > 0 ? screen.x / width : 0.5f) * 2 - 1;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane one unit ahead: with a 60 degree field of view the top edge is at y
    // 0.577.
    const Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    origin = t.Position();
    direction = glm::normalize(t.Rotation() * local);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, int width, int height) const {
    Vec3 origin, direction;
    ScreenPointToRay(Vec2(screen), width, height, origin, direction);
    // screen.z is the distance along the camera's forward axis.
    const float along = glm::dot(direction, Owner().GetTransform().Forward());
    // The ray is slanted, so depth is divided by its forward share: 60 degrees off the axis that
    // share is 0.5, and depth 10 becomes 20 along the ray.
    return origin + direction * (along > 1e-6f ? screen.z / along : screen.z);
}

}  // namespace engine
