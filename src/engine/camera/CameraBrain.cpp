/*
 * Shows the chosen virtual camera through the real one. Each frame CameraRig first lets the
 * virtual cameras work out their poses, then has the brains read them. A brain applies the
 * winner's pose as it is, or mixed with the pose it showed when the winner changed, and keeps the
 * result as the start of a later blend.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// Starts and ends with no speed: 0.25 gives 0.156, 0.5 gives 0.5.
float EaseInOut(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* next = VirtualCamera::Highest();
    if (!next) return;  // nothing live: the camera stays where it is
    if (!_live.Is(next)) {
        const bool first = !_hasOutput;
        _live = next;
        const float time = next->blendInTime >= 0 ? next->blendInTime : defaultBlendTime;
        // The first pose is a cut, as there is no earlier output to blend from.
        if (first || time <= 0) {
            _blendTime = 0;
        } else {
            // Starts from what was last shown, not from the old camera's pose, so a change in the
            // middle of a blend doesn't jump.
            _blendFrom = _output;
            _blendTime = time;
            _blendElapsed = 0;
        }
    }
    // Read again each step, so a blend ends on a moving camera without a jump.
    const CameraPose target = next->State();
    if (IsBlending()) {
        _blendElapsed += dt;
        Apply(BlendPoses(_blendFrom, target, EaseInOut(std::clamp(_blendElapsed / _blendTime, 0.0f, 1.0f))));
    } else {
        Apply(target);
    }
}

void CameraBrain::Apply(const CameraPose& pose) {
    _output = pose;
    _hasOutput = true;
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = Get<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::OnEnable() {
    EnabledList<CameraBrain>::Join(this, _listed);
}

void CameraBrain::OnDisable() {
    EnabledList<CameraBrain>::Leave(this, _listed);
}
void CameraBrain::OnDestroy() {
    // After OnDisable this finds no membership and does nothing.
    EnabledList<CameraBrain>::Leave(this, _listed);
}
const std::vector<CameraBrain*>& CameraBrain::Enabled() {
    return EnabledList<CameraBrain>::All();
}

void CameraRig::LateAdvance(float /*dt*/, float unscaledDt) {
    // Cameras move in real time so a paused game (time scale 0) can still cut and blend.
    // Copies, as an update may enable or disable cameras.
    _cameras.assign(VirtualCamera::Enabled().begin(), VirtualCamera::Enabled().end());
    for (VirtualCamera* camera : _cameras)
        if (camera->IsActiveAndEnabled()) camera->UpdateState(unscaledDt);
    _brains.assign(CameraBrain::Enabled().begin(), CameraBrain::Enabled().end());
    for (CameraBrain* brain : _brains)
        if (brain->IsActiveAndEnabled()) brain->ManualUpdate(unscaledDt);
}

}  // namespace engine
