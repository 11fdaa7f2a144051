/*
 * Works out where each virtual camera stands and looks, and which one should be shown. UpdateState
 * first places the object by its follow target, then turns it from that new position, and stores
 * the pose that State() hands out. Highest compares priorities and settles ties by the stamp taken
 * in OnEnable.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// A higher stamp means enabled later. The list can't tell this, because a leaving member's slot is
// taken by the last one.
std::uint64_t NextStamp() {
    static std::uint64_t stamp = 0;
    return ++stamp;
}
}  // namespace

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t),
            from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t};
}

void VirtualCamera::SetFollow(Transform* target) {
    // Holds the target's object; Follow() asks it for its Transform at each call. Null clears the
    // target.
    _follow = target ? &target->Owner() : nullptr;
}
void VirtualCamera::SetLookAt(Transform* target) {
    _lookAt = target ? &target->Owner() : nullptr;
}
Transform* VirtualCamera::Follow() const {
    return _follow ? &_follow->GetTransform() : nullptr;
}
Transform* VirtualCamera::LookAt() const {
    return _lookAt ? &_lookAt->GetTransform() : nullptr;
}

CameraPose VirtualCamera::UpdateState(float dt) {
    Transform& self = GetTransform();
    Vec3 position = self.Position();
    if (body == Body::Follow) {
        if (Transform* target = Follow()) {
            Vec3 offset = followOffset;
            if (offsetInTargetSpace) {
                // Only the target's heading turns the offset, so a tilting target does not tip the camera.
                const float yaw = math::EulerAngles(target->Rotation()).y;
                offset = math::Euler(0, yaw, 0) * offset;
            }
            const Vec3 desired = target->Position() + offset;
            // Without a pose since the last enable there is nothing to ease from, so the camera
            // goes straight to its place.
            if (followDamping > 0 && _hasState && dt > 0) {
                // The exponential closes the same share of the gap over a given time at any frame
                // rate. With damping 0.5 and dt 0.1 k is about 0.55; after a full 0.5 seconds
                // about 98% of the gap to a still target is closed.
                const float k = 1.0f - std::exp(-dt * 4.0f / followDamping);
                position = glm::mix(_state.position, desired, k);
            } else {
                position = desired;
            }
            self.SetPosition(position);
        }
    }
    Quat rotation = self.Rotation();
    if (aim == Aim::LookAt) {
        if (Transform* target = LookAt()) {
            // Uses the position just set, so the follow step has to come first.
            const Vec3 toTarget = target->Position() + lookAtOffset - position;
            // A vector of almost no length has no direction to normalize; the old rotation stays.
            if (glm::length(toTarget) > 1e-5f) {
                rotation = math::LookRotation(glm::normalize(toTarget));
                self.SetRotation(rotation);
            }
        }
    } else if (aim == Aim::SameAsFollow) {
        if (Transform* target = Follow()) {
            rotation = target->Rotation();
            self.SetRotation(rotation);
        }
    }
    _state = {position, rotation, fieldOfView};
    _hasState = true;
    return _state;
}

void VirtualCamera::OnEnable() {
    _stamp = NextStamp();
    // Forgets the old pose, so damping doesn't drag the camera over from where it was before it
    // was disabled.
    _hasState = false;
    EnabledList<VirtualCamera>::Join(this, _listed);
}

void VirtualCamera::OnDisable() {
    EnabledList<VirtualCamera>::Leave(this, _listed);
}
void VirtualCamera::OnDestroy() {
    EnabledList<VirtualCamera>::Leave(this, _listed);
}

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
    return EnabledList<VirtualCamera>::All();
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : EnabledList<VirtualCamera>::All()) {
        // A component stops being live before its OnDisable takes it off the list, so membership
        // alone is not enough.
        if (!camera->IsActiveAndEnabled()) continue;
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->_stamp > best->_stamp))
            best = camera;
    }
    return best;
}

}  // namespace engine
