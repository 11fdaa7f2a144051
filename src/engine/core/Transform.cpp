#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

std::uint64_t Transform::Version() const {
    std::uint64_t version = _stamp;
    for (const SceneObject* o = _owner.Parent(); o; o = o->Parent())
        version = std::max(version, o->GetTransform()._stamp);
    return version;
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    const std::uint64_t version = Version();
    if (version != _worldVersion) {
        Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1), _localScale);
        const Transform* parent = Parent();
        _world = parent ? parent->LocalToWorld() * local : local;
        _worldVersion = version;
    }
    return _world;
}

Transform* Transform::Parent() const {
    SceneObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? Vec3(parent->LocalToWorld() * Vec4(_localPosition, 1)) : _localPosition;
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * _localRotation) : _localRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* parent = Parent();
    _localPosition = parent ? Vec3(glm::inverse(parent->LocalToWorld()) * Vec4(p, 1)) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    const Transform* parent = Parent();
    _localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 d = worldPoint - Position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    SetLocalRotation(_localRotation * math::Euler(eulerDegrees));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    _owner.SetParent(parent ? &parent->Owner() : nullptr, keepWorld);
}

void Transform::SetParent(SceneObject* parent, bool keepWorld) {
    _owner.SetParent(parent, keepWorld);
}

}  // namespace engine
