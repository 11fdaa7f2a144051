#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SavedKeys.h"

namespace game {

class ProductData;

// One menu a customer can order: a few products, cooked and eaten in set times.
class CustomerOrderData {
public:
    std::vector<ProductData*> ProductDatas;  // in authored order
    float CookingDuration = 2.5f;
    float EatingDuration = 5.0f;
    std::string ServicePrefab;  // template of the tray (Service)
    float LevelExpGain = 10.0f;
    std::string MenuBannerTexture;
    std::string ID;
    std::string UnlockDisplayName = "Menu";
    float UnlockPrice = 100.0f;
    // Raised with the new value on every write of IsUnlocked, also an unchanged one.
    engine::Event<bool> OnUnlockedStatusChanged;
    int RequirementLevel = 0;

    bool IsUnlockedAsDefault() const { return isUnlockedAsDefault; }
    void SetIsUnlockedAsDefault(bool value) { isUnlockedAsDefault = value; }

    // The price a customer pays: the products' sell prices added in list order.
    float GetPaymentValue() const;

    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
    std::string IsUnlockedKey() const { return ID + SavedKeys::IsUnlockedSuffix; }

    // Locked while the player's level index is below RequirementLevel; pages show the level as
    // RequirementLevel + 1.
    bool IsLevelLocked(int currentLevelIndex) const { return currentLevelIndex < RequirementLevel; }
    int DisplayedRequirementLevel() const { return RequirementLevel + 1; }

    // Authoring aid: lists this menu as an unlock requirement of each of its products.
    void Editor_AssignThisAsUnlockReferenceToProductDatas();

private:
    bool isUnlockedAsDefault = false;
};

}  // namespace game
