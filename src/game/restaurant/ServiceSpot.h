#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

class CustomerOrderData;
class Service;

// The counter between the kitchen and the dining room: the orders entered at the cashier that wait
// to be cooked (oldest first, saved so their customers come back after a restart) and the finished
// trays lying on the counter.
class ServiceSpot : public engine::Component {
public:
    std::string id;  // save identity
    engine::Ref<engine::SceneObject> interactPoint;
    // Where the first tray lies; its parent holds every tray on the counter.
    engine::Ref<engine::SceneObject> firstServicePoint;
    engine::Vec3 offsetBetweenServices{2.0f, 0.0f, 0.0f};

    engine::SceneObject* InteractPoint() const { return interactPoint.Get(); }
    bool IsHaveActiveOrder() const { return !_activeOrders.empty(); }
    const std::vector<CustomerOrderData*>& ActiveOrders() const { return _activeOrders; }
    const std::vector<engine::Ref<Service>>& ActiveServices() const { return _activeServices; }
    std::string SaveKey() const;

    // Loads the saved orders and brings their customers back to the service line.
    void Initialize();
    void Load();
    void Save() const;
    void AddNewOrder(CustomerOrderData& orderData);
    CustomerOrderData* GetAnActiveOrder() const;
    void RemoveOrder(const CustomerOrderData& orderData);
    void AddNewService(Service& service);
    // The first tray of that menu on the counter, taken off it when `remove`; null when there is none.
    Service* GetTargetService(const CustomerOrderData& orderData, bool remove);

private:
    std::vector<CustomerOrderData*> _activeOrders;
    std::vector<engine::Ref<Service>> _activeServices;
    bool _loaded = false;
};

}  // namespace game
