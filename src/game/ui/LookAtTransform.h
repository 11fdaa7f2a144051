#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

// Turns a label or sign to face the same way as a target (the main camera by default), optionally
// keeping some of its starting angles.
class LookAtTransform : public engine::Component {
public:
    static constexpr int FrameRate = 1;

    engine::Ref<engine::SceneObject> toLookAt;
    bool flipXAxis = false;
    bool flipYAxis = false;
    bool fixedXAxis = false;
    bool fixedYAxis = false;
    bool fixedZAxis = false;

    void OnFirstFrame() override;
    void AfterUpdate() override;

private:
    float _startXAngle = 0, _startYAngle = 0, _startZAngle = 0;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
