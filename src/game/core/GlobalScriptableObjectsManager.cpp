/*
 * Fills the product, menu, furniture and expansion lists from the shared RecordDatabase when the
 * component is created, then answers ID lookups by scanning them. Each product's price factor is
 * restored from its saved value during the fill. The first live manager becomes the static
 * instance that other code asks.
 */
#include "game/core/GlobalScriptableObjectsManager.h"

#include "engine/core/Engine.h"
#include "game/core/RecordDatabase.h"

namespace game {
namespace {
// Null entries are skipped, and when two records share an ID the earlier one wins.
template <class T>
T* FirstWithId(const std::vector<T*>& list, const std::string& id) {
    for (T* record : list)
        if (record && record->ID == id) return record;
    return nullptr;
}
}  // namespace

void GlobalScriptableObjectsManager::OnCreate() {
    if (_instance && !_instance.Is(this)) {
        // A live manager already serves; this one goes at the end of the frame.
        engine::Destroy(&Owner());
    } else {
        _instance = this;
    }

    RecordDatabase& records = RecordDatabase::Current();
    ProductDatas = records.ProductDatas();
    for (ProductData* product : ProductDatas)
        product->SellPriceMultiplier = product->SavedSellPriceMultiplier();
    CustomerOrderDatas = records.CustomerOrderDatas();
    FurnitureDatas = records.FurnitureDatas();
    ExpandDatas = records.ExpandDatas();
}

void GlobalScriptableObjectsManager::OnDestroy() {
    // A surplus manager being destroyed must not clear the reference to the one still serving.
    if (_instance.Is(this)) _instance.Reset();
}

ProductData* GlobalScriptableObjectsManager::FindProductData(const std::string& id) const {
    return FirstWithId(ProductDatas, id);
}
CustomerOrderData* GlobalScriptableObjectsManager::FindCustomerOrderData(const std::string& id) const {
    return FirstWithId(CustomerOrderDatas, id);
}
FurnitureData* GlobalScriptableObjectsManager::FindFurnitureData(const std::string& id) const {
    return FirstWithId(FurnitureDatas, id);
}
ExpandData* GlobalScriptableObjectsManager::FindExpandData(const std::string& id) const {
    return FirstWithId(ExpandDatas, id);
}

}  // namespace game
