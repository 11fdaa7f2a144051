/*
 * Keeps an expansion's unlock flag in DataManager's store, writing it before the event so
 * listeners can read it back.
 */
#include "game/core/ExpandData.h"

#include "game/core/DataManager.h"

namespace game {

bool ExpandData::IsUnlocked() const {
    return DataManager::GetFlag(IsUnlockedKey(), false);
}

void ExpandData::SetIsUnlocked(bool value) {
    DataManager::SetFlag(IsUnlockedKey(), value);
    OnUnlockedStatusChanged.Raise(value);
}

}  // namespace game
