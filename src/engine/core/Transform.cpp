/*
 * Stores placement relative to the parent and derives world values by walking up the owner's
 * parents. Setters pass their input through Accept, store a local value and take a new stamp.
 * LocalToWorld compares the newest stamp on the chain with the one its cached matrix was made at,
 * and rebuilds on a difference. World setters first convert their value into the parent's space.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// One NaN in a transform spreads to its children, the physics and the camera for the rest of the run:
// such a value is refused where it would enter, with one line per object naming it.
bool Transform::Accept(bool finite, const char* what) {
    if (finite) return true;
    // One flag covers position, rotation and scale, so an object that was warned about one is
    // silent about the others.
    if (!_warnedNonFinite)
        Log::Warning(std::string("Refused a ") + what + " that is not a finite number for \"" +
                     _owner.Name() + "\"; it keeps the one it had");
    _warnedNonFinite = true;
    return false;
}

std::uint64_t Transform::Version() const {
    std::uint64_t version = _stamp;
    // With own stamp 4, parent 9 and grandparent 6 the version is 9; moving the grandparent next
    // gives it a higher stamp than all three.
    for (const SceneObject* o = _owner.Parent(); o; o = o->Parent())
        version = std::max(version, o->GetTransform()._stamp);
    return version;
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (!Accept(Finite(p), "position")) return;
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // A quaternion of length zero is finite but has no direction, and normalizing it would divide
    // by zero.
    if (!Accept(Finite(q) && glm::dot(q, q) > 0, "rotation")) return;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (!Accept(Finite(s), "scale")) return;
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    const std::uint64_t version = Version();
    // Stamps start at 1 and _worldVersion at 0, so the first call builds the matrix.
    if (version != _worldVersion) {
        // Read from right to left: a point is scaled, then rotated, then moved.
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
    // Normalizing at each level keeps rounding errors from adding up along a deep chain.
    return parent ? glm::normalize(parent->Rotation() * _localRotation) : _localRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplies axis by axis and ignores rotations in between, so it is approximate when a
    // rotated child has an unevenly scaled parent.
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* parent = Parent();
    const Vec3 local = parent ? Vec3(glm::inverse(parent->LocalToWorld()) * Vec4(p, 1)) : p;
    // The converted value is checked too: a parent scaled to 0 has no inverse, and a finite p can
    // turn into a non-finite local position.
    if (!Accept(Finite(p) && Finite(local), "position")) return;
    _localPosition = local;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    if (!Accept(Finite(q) && glm::dot(q, q) > 0, "rotation")) return;
    const Transform* parent = Parent();
    // Takes the parent's rotation out: for a world turn of 120 degrees under a parent turned 90
    // about the same axis, 30 is stored.
    _localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 d = worldPoint - Position();
    // A point at the object's own position gives no direction to look in, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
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
