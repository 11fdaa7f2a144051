#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SavedKeys.h"

namespace game {

class CustomerOrderData;

enum class ProductTypes : std::int32_t { Burgers = 0, Fries = 1, Drinks = 2 };

const char* ProductTypesName(ProductTypes type);
// Accepts the enumerator name ("Fries"); nothing for anything else.
std::optional<ProductTypes> ParseProductTypes(std::string_view name);

// One product: bought in packs, stored on shelves, sold in menus. Authored, shared by reference; only
// the price factor changes at run time.
class ProductData {
public:
    std::string ID;
    ProductTypes Type = ProductTypes::Burgers;
    std::string Prefab;  // template of a ProductObject
    // Offered in the shop and at the cashier only while one of these menus is unlocked.
    std::vector<CustomerOrderData*> AnyRequirementOrderDatas;
    float BuyPrice = 0.0f;
    float SellPriceMultiplier = 1.0f;
    // The range a saved price factor is read within (a damaged store cannot give products away or
    // price them beyond any till).
    static constexpr float kMinSellPriceMultiplier = 0.01f;
    static constexpr float kMaxSellPriceMultiplier = 100.0f;
    std::string DisplayName;
    std::string DisplayIcon;
    std::string PackPrefab;  // template of a ProductsPack

    float BaseSellPrice() const { return sellPrice; }
    void SetBaseSellPrice(float price) { sellPrice = price; }
    float SellPrice() const { return sellPrice * SellPriceMultiplier; }
    // BuyPrice times the products in one pack; 0 with an error line when the pack template is missing.
    float PackPrice() const;

    // The saved price factor; the current factor when nothing is stored. Writing does not touch
    // SellPriceMultiplier.
    float SavedSellPriceMultiplier() const;
    void SetSavedSellPriceMultiplier(float value) const;
    std::string SavedSellPriceMultiplierKey() const { return ID + SavedKeys::SavedSellPriceMultiplierSuffix; }

    // Some menu in AnyRequirementOrderDatas is unlocked.
    bool IsAvailable() const;

private:
    float sellPrice = 0.0f;
};

}  // namespace game
