#pragma once
#include "game/furniture/UnlockLinkedObject.h"

namespace game {

class ExpandData;

// Follows an expansion (ExpandData).
class ExpandReleatedObject : public UnlockLinkedObject {
public:
    ExpandData* expandData = nullptr;

    // Authoring commands: unlock the record (storing the flag, telling every follower), and show
    // every listed object again.
    void ForcedUnlock();
    void ActivateAllListedObjects();

protected:
    engine::Event<bool>* RecordEvent() const override;
    bool RecordIsUnlocked() const override;
};

}  // namespace game
