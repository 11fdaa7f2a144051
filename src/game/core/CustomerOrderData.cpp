/*
 * Prices a menu from its products and keeps its unlock flag in DataManager's store, written before
 * the event is raised so listeners can read the new state back.
 */
#include "game/core/CustomerOrderData.h"

#include "engine/core/Engine.h"
#include "game/core/DataManager.h"
#include "game/core/ProductData.h"

namespace game {

float CustomerOrderData::GetPaymentValue() const {
    float total = 0.0f;
    for (const ProductData* product : ProductDatas)
        if (product) total += product->SellPrice();
    return total;
}

bool CustomerOrderData::IsUnlocked() const {
    return DataManager::GetFlag(IsUnlockedKey(), isUnlockedAsDefault);
}

void CustomerOrderData::SetIsUnlocked(bool value) {
    DataManager::SetFlag(IsUnlockedKey(), value);
    OnUnlockedStatusChanged.Raise(value);
}

// Appends without looking for an existing entry, so call it once per menu.
void CustomerOrderData::Editor_AssignThisAsUnlockReferenceToProductDatas() {
    for (ProductData* product : ProductDatas)
        if (product) product->AnyRequirementOrderDatas.push_back(this);
}

}  // namespace game
