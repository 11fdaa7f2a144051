#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

// Shows its own object while one unlock record says so and, once shown, hides a list of other
// objects: the walls an expansion takes away, the floor and lights it brings. Follows the record
// live from its first frame until it is destroyed; hiding itself keeps it listening.
class UnlockLinkedObject : public engine::Component {
public:
    bool isReverse = false;  // shown while the record is locked
    std::vector<engine::Ref<engine::SceneObject>> disableTheseObjectWhenActivate;

    // Shows the object exactly when `unlocked` differs from isReverse; a shown object hides its list.
    // A hidden one leaves its list as it is.
    void OnUnlockStatusChanged(bool unlocked);
    bool IsSubscribed() const { return _subscribed; }

    void OnFirstFrame() override;
    void OnDestroy() override;

protected:
    // The record followed: its unlock-change event and its stored state. Null without a record.
    virtual engine::Event<bool>* RecordEvent() const = 0;
    virtual bool RecordIsUnlocked() const = 0;

private:
    engine::Event<bool>* _subscribedTo = nullptr;
    engine::ListenerId _listener = 0;
    bool _subscribed = false;
};

}  // namespace game
