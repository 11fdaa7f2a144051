#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class CustomerOrderData;
class ServiceTrash;
class Table;

// `Service`: one tray on the service counter, showing the products of one menu; once eaten it turns
// into table trash.
class Service : public engine::Component {
public:
    // One point per product type, indexed by the ProductTypes value.
    std::vector<engine::Ref<engine::SceneObject>> productPoints;
    // Kept hidden inside the tray until the tray is eaten.
    engine::Ref<ServiceTrash> serviceTrash;

    CustomerOrderData* OrderData() const { return _orderData; }
    void SetOrderData(CustomerOrderData* order) { _orderData = order; }

    // Stores the menu and puts one copy of each of its products on the point of its type.
    void Initialize(CustomerOrderData& orderData);
    // The tray is eaten: its trash is left in the world bound to the seat, the tray is removed.
    // Returns the trash's object (null when the template has none).
    engine::SceneObject* ConvertToTrash(Table& table, int characterIndex);

private:
    CustomerOrderData* _orderData = nullptr;
};

}  // namespace game
