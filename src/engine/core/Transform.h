#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;

// Placement of a scene object relative to its parent. World values are derived from the parent
// chain on demand and cached until something above changes.
//
// Every change stamps the transform with the next number of one process-wide count, and a
// transform's version is the newest stamp on its chain to the root: a change anywhere above shows
// at once, and a change costs the same however many descendants the object has.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& Owner() const { return _owner; }

    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    Vec3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    void SetForward(const Vec3& forward) { SetRotation(math::LookRotation(forward)); }
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::Up);
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees);  // local-space rotation, as an object turning itself

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    Transform* Parent() const;
    // keepWorld: the object keeps its world placement; otherwise its local values stay as they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    void SetParent(SceneObject* parent, bool keepWorld = true);

    // Goes up on every change of this transform or an ancestor, and only then; renderers and physics
    // use it to skip work.
    std::uint64_t Version() const;
    // Goes up on every change of any transform: nothing moved while it stands still.
    static std::uint64_t Changes() { return _changes; }

private:
    friend class SceneObject;
    void MarkDirty() { _stamp = ++_changes; }
    bool Accept(bool finite, const char* what);

    static inline std::uint64_t _changes = 0;

    SceneObject& _owner;
    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    std::uint64_t _stamp = ++_changes;
    mutable Mat4 _world{1};
    mutable std::uint64_t _worldVersion = 0;  // the version _world was made at
    bool _warnedNonFinite = false;
};

}  // namespace engine
