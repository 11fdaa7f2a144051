/*
 * Links the base class to an expansion's unlock event and state, reporting null and locked when no
 * expansion is set.
 */
#include "game/furniture/ExpandReleatedObject.h"

#include "engine/core/Log.h"
#include "game/core/ExpandData.h"

namespace game {

engine::Event<bool>* ExpandReleatedObject::RecordEvent() const {
    return expandData ? &expandData->OnUnlockedStatusChanged : nullptr;
}

bool ExpandReleatedObject::RecordIsUnlocked() const {
    return expandData && expandData->IsUnlocked();
}

void ExpandReleatedObject::ForcedUnlock() {
    if (!expandData) {
        engine::Log::Error("No expansion to unlock", Name());
        return;
    }
    expandData->SetIsUnlocked(true);
}

// Switches objects on directly and leaves the unlock record alone; empty references are skipped.
void ExpandReleatedObject::ActivateAllListedObjects() {
    for (const auto& ref : disableTheseObjectWhenActivate)
        if (engine::SceneObject* object = ref.Get()) object->SetActive(true);
}

}  // namespace game
