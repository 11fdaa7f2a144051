/*
 * Converts product types to and from names, works out pack prices, and reads or writes the saved
 * price factor. Prices and availability are computed on each call from the template, the
 * preference store and the order data, so nothing is cached here.
 */
#include "game/core/ProductData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/CustomerOrderData.h"
#include "game/products/ProductsPack.h"

namespace game {

const char* ProductTypesName(ProductTypes type) {
    switch (type) {
        case ProductTypes::Burgers:
            return "Burgers";
        case ProductTypes::Fries:
            return "Fries";
        case ProductTypes::Drinks:
            return "Drinks";
    }
    return "Unknown";
}

std::optional<ProductTypes> ParseProductTypes(std::string_view name) {
    // Names are compared exactly, including case, against ProductTypesName. A new enumerator must
    // be added to this list as well as to the switch, or its name will not parse.
    for (ProductTypes t : {ProductTypes::Burgers, ProductTypes::Fries, ProductTypes::Drinks})
        if (name == ProductTypesName(t)) return t;
    return std::nullopt;
}

float ProductData::PackPrice() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::SceneObject* pack = engine && !PackPrefab.empty() ? engine->InspectTemplate(PackPrefab) : nullptr;
    ProductsPack* productsPack = pack ? pack->Get<ProductsPack>() : nullptr;
    if (!productsPack) {
        engine::Log::Error("Product " + ID + " has no pack template with a ProductsPack: \"" + PackPrefab +
                           "\"");
        return 0.0f;
    }
    // The pack size comes from the template itself: a BuyPrice of 2.5 and 6 products give 15.
    return BuyPrice * static_cast<float>(productsPack->ProductCount());
}

float ProductData::SavedSellPriceMultiplier() const {
    return engine::ReadFloatPreference(engine::Prefs(), SavedSellPriceMultiplierKey(), SellPriceMultiplier,
                                       kMinSellPriceMultiplier, kMaxSellPriceMultiplier);
}

void ProductData::SetSavedSellPriceMultiplier(float value) const {
    // The value is stored as given; the allowed range is applied when it is read back.
    engine::Prefs().SetFloat(SavedSellPriceMultiplierKey(), value);
}

bool ProductData::IsAvailable() const {
    // One unlocked order is enough. Null entries are skipped, and an empty list makes the product
    // unavailable.
    for (const CustomerOrderData* order : AnyRequirementOrderDatas)
        if (order && order->IsUnlocked()) return true;
    return false;
}

}  // namespace game
