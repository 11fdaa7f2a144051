#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/ExpandData.h"
#include "game/core/FurnitureData.h"
#include "game/core/ProductData.h"

namespace game {

// The catalogues of the game scene: every product, menu, furniture kind and expansion, in the order
// their resource folders yield them. The lists share the records: a price factor changed at run time
// is seen by every holder.
class GlobalScriptableObjectsManager : public engine::Component {
public:
    static GlobalScriptableObjectsManager* Instance() { return _instance.Get(); }

    std::vector<ProductData*> ProductDatas;
    std::vector<CustomerOrderData*> CustomerOrderDatas;
    std::vector<FurnitureData*> FurnitureDatas;
    std::vector<ExpandData*> ExpandDatas;

    // The first record with exactly this ID, or null.
    ProductData* FindProductData(const std::string& id) const;
    CustomerOrderData* FindCustomerOrderData(const std::string& id) const;
    FurnitureData* FindFurnitureData(const std::string& id) const;
    ExpandData* FindExpandData(const std::string& id) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GlobalScriptableObjectsManager> _instance;
};

}  // namespace game
