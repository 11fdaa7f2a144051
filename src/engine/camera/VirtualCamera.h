#pragma once
#include <cstdint>
#include <vector>
#include "engine/core/EnabledList.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;
class SceneObject;

// Where a camera is and what it sees.
struct CameraPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
};

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);

// A camera placement the brain can show: it follows and aims at targets, or stays where its object is.
// The live one is the highest priority among enabled virtual cameras; the most recently enabled wins ties.
class VirtualCamera : public Component {
public:
    enum class Body { None, Follow };               // None: its own object's position
    enum class Aim { None, LookAt, SameAsFollow };  // None: its own object's rotation

    int priority = 10;
    Body body = Body::None;
    Aim aim = Aim::None;
    // Follow: position = target + offset, the offset turned with the target's yaw when offsetInTargetSpace.
    Vec3 followOffset{0, 1.6f, -2.5f};
    bool offsetInTargetSpace = true;
    float followDamping = 0.0f;  // seconds to close most of the gap; 0 snaps
    Vec3 lookAtOffset{0, 0, 0};
    float fieldOfView = 60.0f;
    // Blend used when this camera goes live; negative uses the brain's default.
    float blendInTime = -1.0f;

    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    Transform* Follow() const;
    Transform* LookAt() const;

    // Places the camera for this frame and returns the pose (its object moves with Follow/LookAt).
    CameraPose UpdateState(float dt);
    CameraPose State() const { return _state; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static const std::vector<VirtualCamera*>& Enabled();
    // The camera the brain should show now, or null.
    static VirtualCamera* Highest();

private:
    Ref<SceneObject> _follow;
    Ref<SceneObject> _lookAt;
    CameraPose _state;
    bool _hasState = false;
    std::uint64_t _stamp = 0;
    EnabledList<VirtualCamera>::Membership _listed;
};

}  // namespace engine
