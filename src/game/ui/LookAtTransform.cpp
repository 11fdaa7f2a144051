/*
 * Gives the object the same facing as its target, by default the main camera, then puts back the
 * starting angle on each fixed axis. The starting angles are read once on the first frame, which
 * also mirrors the scale if asked.
 */
#include "game/ui/LookAtTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace game {

void LookAtTransform::OnFirstFrame() {
    _camera = engine::Camera::Main();
    const engine::Vec3 start = GetTransform().EulerAngles();
    _startXAngle = start.x;
    _startYAngle = start.y;
    _startZAngle = start.z;
    if (!toLookAt && _camera) toLookAt = &_camera->Owner();
    engine::Vec3 scale = GetTransform().LocalScale();
    if (flipXAxis) scale.x = -scale.x;
    if (flipYAxis) scale.y = -scale.y;
    GetTransform().SetLocalScale(scale);
}

void LookAtTransform::AfterUpdate() {
    engine::SceneObject* target = toLookAt.Get();
    if (!target) return;
    engine::Transform& self = GetTransform();
    const engine::Transform& other = target->GetTransform();
    // Adding the target's forward to this object's own position copies its direction, so where the
    // target stands has no influence.
    self.LookAt(self.Position() + other.Forward(), other.Up());
    if (fixedXAxis) {
        const engine::Vec3 e = self.EulerAngles();
        self.SetEulerAngles({_startXAngle, e.y, e.z});
    }
    if (fixedYAxis) {
        // The angles are read afresh in each block to keep what the previous one wrote.
        const engine::Vec3 e = self.EulerAngles();
        self.SetEulerAngles({e.x, _startYAngle, e.z});
    }
    if (fixedZAxis) {
        const engine::Vec3 e = self.EulerAngles();
        self.SetEulerAngles({e.x, e.y, _startZAngle});
    }
}

}  // namespace game
