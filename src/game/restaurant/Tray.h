#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class CustomerOrderData;

// `Service`: one tray on the service counter, showing the products of one menu; once eaten it turns
// into table trash.
class Service : public engine::Component {
public:
    // One point per product type, indexed by the ProductTypes value.
    std::vector<engine::Ref<engine::SceneObject>> productPoints;

    CustomerOrderData* OrderData() const { return _orderData; }
    void SetOrderData(CustomerOrderData* order) { _orderData = order; }

private:
    CustomerOrderData* _orderData = nullptr;
};

}  // namespace game
