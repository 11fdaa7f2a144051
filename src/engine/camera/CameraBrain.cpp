#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
std::vector<CameraBrain*>& Registry() {
    static std::vector<CameraBrain*> brains;
    return brains;
}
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
        if (first || time <= 0) {
            _blendTime = 0;
        } else {
            _blendFrom = _output;
            _blendTime = time;
            _blendElapsed = 0;
        }
    }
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
    if (_index != kNotListed) return;
    _index = Registry().size();
    Registry().push_back(this);
}

void CameraBrain::Unlist() {
    if (_index == kNotListed) return;
    auto& all = Registry();
    if (_index < all.size() && all[_index] == this) {
        all[_index] = all.back();
        all[_index]->_index = _index;
        all.pop_back();
    }
    _index = kNotListed;
}

void CameraBrain::OnDisable() {
    Unlist();
}
void CameraBrain::OnDestroy() {
    Unlist();
}
const std::vector<CameraBrain*>& CameraBrain::Enabled() {
    return Registry();
}

void CameraRig::LateAdvance(float /*dt*/, float unscaledDt) {
    // Cameras move in real time so a paused game (time scale 0) can still cut and blend.
    const auto cameras = VirtualCamera::Enabled();
    for (VirtualCamera* camera : cameras)
        if (camera->IsActiveAndEnabled()) camera->UpdateState(unscaledDt);
    const auto brains = CameraBrain::Enabled();
    for (CameraBrain* brain : brains)
        if (brain->IsActiveAndEnabled()) brain->ManualUpdate(unscaledDt);
}

}  // namespace engine
