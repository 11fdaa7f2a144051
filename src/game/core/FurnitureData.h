#pragma once
#include <string>

#include "game/core/ExpandData.h"

namespace game {

// One furniture kind that can be bought, delivered as a pack and placed.
class FurnitureData {
public:
    std::string ID;
    std::string Prefab;  // template of a Furniture
    float BuyPrice = 0.0f;
    int RequirementLevel = 0;
    ExpandData* RequirementExpandData = nullptr;  // may be empty
    std::string DisplayName;
    std::string DisplayIcon;
    std::string DisplayDescription;
    std::string PackPrefab;  // template of a FurniturePack

    float PackPrice() const { return BuyPrice; }

    bool IsLevelLocked(int currentLevelIndex) const { return currentLevelIndex < RequirementLevel; }
    int DisplayedRequirementLevel() const { return RequirementLevel + 1; }
    bool IsRequirementLocked() const { return RequirementExpandData && !RequirementExpandData->IsUnlocked(); }
    // The shop's lock label while the required expansion is locked.
    std::string RequirementLockLabel() const {
        return RequirementExpandData ? "Unlock " + RequirementExpandData->UnlockDisplayName : std::string();
    }
};

}  // namespace game
