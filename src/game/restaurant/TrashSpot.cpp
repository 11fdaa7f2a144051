/*
 * Destroys product packs and trash that lie in its area, and shows a hint and an outline while the
 * player is inside. Enter and exit count the player's colliders, while the stay event looks for
 * things to dispose of. Disposal shrinks the object first and destroys it when the tween
 * completes.
 */
#include "game/restaurant/TrashSpot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/products/ProductsPack.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// The tag may sit on a parent of the collider's object, so the whole chain upwards is searched.
bool IsPlayer(const engine::Collider& collider) {
    for (const engine::Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (t->Owner().CompareTag("Player")) return true;
    return false;
}

}  // namespace

void TrashSpot::ShowPlayerInside(bool inside) {
    if (UIManager* ui = UIManager::ExistingInstance())
        if (engine::SceneObject* hint = ui->TrashInfoObject()) hint->SetActive(inside);
    if (engine::Outline* o = outline.Get()) o->SetEnabled(inside);
}

void TrashSpot::OnAreaEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // A player with two colliders enters twice (0 to 1 to 2) and leaves twice; the hint changes
    // only on the first entry and the last exit.
    if (_playerColliders++ == 0) ShowPlayerInside(true);
}

void TrashSpot::OnAreaExit(engine::Collider& other) {
    if (!IsPlayer(other) || _playerColliders == 0) return;
    if (--_playerColliders == 0) ShowPlayerInside(false);
}

void TrashSpot::OnDisable() {
    if (_playerColliders > 0) ShowPlayerInside(false);
    _playerColliders = 0;
}

void TrashSpot::OnAreaStay(engine::Collider& other) {
    engine::SceneObject& object = other.Owner();
    if (!other.IsEnabled() || other.isTrigger) return;
    if (!object.Get<ProductsPack>() && !object.Get<ServiceTrash>()) return;
    Dispose(other);
}

void TrashSpot::Dispose(engine::Collider& collider) {
    engine::SceneObject& object = collider.Owner();
    // Handled once: no later step of the area, and no aim, sees it again.
    collider.SetEnabled(false);
    // The seat is freed now, without waiting for the shrinking to end.
    if (ServiceTrash* trash = object.Get<ServiceTrash>()) trash->RemovedFromTable();
    // Held where it is while it shrinks, instead of falling through the floor it no longer touches.
    if (engine::RigidBody* body = object.Get<engine::RigidBody>()) body->SetIsKinematic(true);
    engine::Transform& t = object.GetTransform();
    engine::TweenManager& tweens = engine::Tweens();
    // An earlier tween on the object would compete with the shrinking.
    tweens.Kill(&t);
    engine::Ref<engine::SceneObject> ref(&object);
    tweens.Scale(t, t.LocalScale() * kShrinkTo, kShrinkDuration).OnComplete([ref] {
        if (engine::SceneObject* o = ref.Get()) engine::Destroy(o);
    });
    ++_disposed;
}

}  // namespace game
