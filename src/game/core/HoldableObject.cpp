/*
 * Moves an object between a hold point and the world by switching its parent, collider and physics
 * body together. Held and Dropped mirror each other, and both reactivate the object first, so
 * either can follow Hide.
 */
#include "game/core/HoldableObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectHoldPoint.h"

namespace game {

void HoldableObject::OnFirstFrame() {
    OwnCollider();
}

// Looks the collider up on demand, so Held works even before the first frame; null means the
// object has none.
engine::Collider* HoldableObject::OwnCollider() {
    if (!_collider) _collider = Get<engine::Collider>();
    return _collider.Get();
}

void HoldableObject::Held(ObjectHoldPoint& holdPoint) {
    _currentHoldPoint = &holdPoint;
    Owner().SetActive(true);
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(false);
    // A hop still running from an earlier drop would keep moving the object away from the point.
    engine::Tweens().Kill(&GetTransform());
    Owner().SetParent(&holdPoint.Owner(), false);
    GetTransform().SetLocalPosition(engine::Vec3(0.0f));
    GetTransform().SetLocalEulerAngles(engine::Vec3(0.0f));
    GetTransform().SetLocalScale(engine::Vec3(1.0f));
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        body->Stop();
        body->SetIsKinematic(true);
    }
}

void HoldableObject::Dropped(const engine::Vec3& dropForward, const engine::Vec3& dropPosition) {
    Owner().SetActive(true);
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(true);
    engine::Tweens().Kill(&GetTransform());
    Owner().SetParent(nullptr, true);
    _currentHoldPoint.Reset();
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        // A kinematic body ignores forces, so this must precede the throw.
        body->SetIsKinematic(false);
        body->Stop();
        body->AddForce(dropForward * kThrowForce);
    } else {
        engine::Tweens().Jump(GetTransform(), dropPosition, kHopHeight, 1, kHopDuration);
    }
}

void HoldableObject::Hide() {
    _currentHoldPoint.Reset();
    Owner().SetActive(false);
}

}  // namespace game
