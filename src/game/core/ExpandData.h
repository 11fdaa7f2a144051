#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/core/SavedKeys.h"

namespace game {

// One restaurant expansion, unlocked on the laptop.
class ExpandData {
public:
    std::string ID;
    int RequirementLevel = 0;
    ExpandData* RequirementExpandData = nullptr;  // must be unlocked first; may be empty
    std::string UnlockDisplayName = "Expand Level 1";
    std::string UnlockDescription = "Unlock new areas.";
    float UnlockPrice = 100.0f;
    engine::Event<bool> OnUnlockedStatusChanged;

    // Locked (false) until 1 is stored.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
    std::string IsUnlockedKey() const { return ID + SavedKeys::IsUnlockedSuffix; }

    bool IsLevelLocked(int currentLevelIndex) const { return currentLevelIndex < RequirementLevel; }
    int DisplayedRequirementLevel() const { return RequirementLevel + 1; }
    // Waiting for the expansion it requires.
    bool IsRequirementLocked() const { return RequirementExpandData && !RequirementExpandData->IsUnlocked(); }
};

}  // namespace game
