/*
 * Puts the ordered tray in the worker's hands, walks it to the service spot and sets it down
 * there. OnStart unpacks the order and the spot, makes the tray and starts the walk; OnUpdate
 * waits for the arrival and delivers. Both the delivery and a failed start lead back to the
 * cooking behaviour, so the worker keeps alternating between the two.
 */
#include "game/restaurant/InteractWithServiceSpotBehaviour.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/MoveToTargetPointBehaviour.h"
#include "game/core/CustomerOrderData.h"
#include "game/restaurant/KitchenWorker.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/Tray.h"

namespace game {

void InteractWithServiceSpotBehaviour::OnStart(const std::any& value) {
    Behaviour::OnStart(value);
    BehaviourManager* m = Manager();
    if (!m) return;
    if (!_moveToTargetPointBehaviour) {
        _moveToTargetPointBehaviour =
            m->GetABehaviour<MoveToTargetPointBehaviour>("MoveToTargetPointBehaviour");
        _worker = dynamic_cast<KitchenWorker*>(m->GetCharacter());
    }
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a wrong argument ends in the warning below.
    const auto* list = std::any_cast<std::vector<std::any>>(&value);
    if (list && list->size() == 2) {
        if (const auto* order = std::any_cast<CustomerOrderData*>(&(*list)[0])) _currentOrder = *order;
        if (const auto* spot = std::any_cast<ServiceSpot*>(&(*list)[1])) _targetServiceSpot = *spot;
    }
    KitchenWorker* worker = _worker.Get();
    ServiceSpot* spot = _targetServiceSpot.Get();
    if (!_currentOrder || !spot || !worker) {
        engine::Log::Warning("Nothing to carry to the service counter: back to the stove", Name());
        // This behaviour ends before the next one starts, here and after the delivery.
        KillSelf();
        m->StartABehaviour("InteractWithCookingSpotBehaviour");
        return;
    }
    // Without a spawn point of its own the worker's own object carries the tray.
    engine::SceneObject* hands = worker->ServiceSpawnPoint() ? worker->ServiceSpawnPoint() : &worker->Owner();
    engine::SceneObject* trayObject = engine::Instantiate(_currentOrder->ServicePrefab, hands);
    Service* tray = trayObject ? trayObject->Get<Service>() : nullptr;
    if (!tray) {
        engine::Log::Error("Tray template \"" + _currentOrder->ServicePrefab + "\" of " + _currentOrder->ID +
                               " makes no tray",
                           Name());
        // Whatever was made without a tray is removed, and the walk still goes ahead. On arrival
        // there is then nothing to add, and the worker returns to the stove.
        if (trayObject) engine::DestroyNow(trayObject);
    } else {
        engine::Transform& t = trayObject->GetTransform();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
        t.SetLocalScale({1, 1, 1});
        tray->Initialize(*_currentOrder);
        _currentService = tray;
    }
    if (AnimatorHandler* handler = m->CharacterAnimatorHandler())
        handler->SetBooleanVariable("IsCarrying", true);
    if (MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get())
        m->StartABehaviour(*move, spot->InteractPoint());
}

void InteractWithServiceSpotBehaviour::OnUpdate() {
    const MoveToTargetPointBehaviour* move = _moveToTargetPointBehaviour.Get();
    BehaviourManager* m = Manager();
    if (!m || !move || move->IsStillAwayFromTarget()) return;
    ServiceSpot* spot = _targetServiceSpot.Get();
    // The tray or the spot may have gone during the walk; the tray is handed over only if both
    // remain.
    if (Service* tray = _currentService.Get(); tray && spot) spot->AddNewService(*tray);
    _currentService.Reset();
    if (AnimatorHandler* handler = m->CharacterAnimatorHandler())
        handler->SetBooleanVariable("IsCarrying", false);
    KillSelf();
    m->StartABehaviour("InteractWithCookingSpotBehaviour");
}

void InteractWithServiceSpotBehaviour::OnStop() {
    Behaviour::OnStop();
    // Cleared so that a later start without a proper list takes the warning path instead of
    // carrying the previous order again.
    _currentOrder = nullptr;
    _targetServiceSpot.Reset();
    _currentService.Reset();
}

}  // namespace game
