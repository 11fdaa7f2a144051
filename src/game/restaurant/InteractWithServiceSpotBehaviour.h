#pragma once
#include "engine/core/Object.h"
#include "game/behaviours/Behaviour.h"

namespace game {

class CustomerOrderData;
class KitchenWorker;
class MoveToTargetPointBehaviour;
class Service;
class ServiceSpot;

// Carrying a cooked tray to the service counter; started with a two-element list (the order, then
// the service spot). On arrival the tray goes onto the counter and the worker goes back to cooking.
class InteractWithServiceSpotBehaviour : public Behaviour {
public:
    const CustomerOrderData* CurrentOrder() const { return _currentOrder; }
    Service* CurrentService() const { return _currentService.Get(); }

    void OnStart(const std::any& value) override;
    void OnUpdate() override;
    void OnStop() override;

private:
    engine::Ref<MoveToTargetPointBehaviour> _moveToTargetPointBehaviour;
    engine::Ref<KitchenWorker> _worker;
    CustomerOrderData* _currentOrder = nullptr;
    engine::Ref<ServiceSpot> _targetServiceSpot;
    engine::Ref<Service> _currentService;
};

}  // namespace game
