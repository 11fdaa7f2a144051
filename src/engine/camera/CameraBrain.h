#pragma once
#include <vector>
#include "engine/core/EnabledList.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

namespace engine {

// Sits on the main camera and moves it to the live virtual camera, blending when the live one changes.
class CameraBrain : public Component {
public:
    float defaultBlendTime = 0.6f;  // seconds, eased in and out

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendTime > 0 && _blendElapsed < _blendTime; }
    CameraPose Output() const { return _output; }

    // One step: choose the live camera and place this object (the rig service calls it after animation).
    void ManualUpdate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static const std::vector<CameraBrain*>& Enabled();

private:
    void Apply(const CameraPose& pose);
    Ref<VirtualCamera> _live;
    CameraPose _blendFrom;
    CameraPose _output;
    bool _hasOutput = false;
    float _blendTime = 0;
    float _blendElapsed = 0;
    EnabledList<CameraBrain>::Membership _listed;
};

// Runs the rig after tweens and animation each frame: virtual cameras first, then brains.
class CameraRig : public EngineService {
public:
    const char* ServiceName() const override { return "CameraRig"; }
    void LateAdvance(float dt, float unscaledDt) override;

private:
    // This frame's lists, kept between frames so the walk allocates nothing.
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
};

}  // namespace engine
