/*
 * Subscribes to an unlock record's event on the first frame, applies the stored state through the
 * handler that later events use, and unsubscribes on destruction.
 */
#include "game/furniture/UnlockLinkedObject.h"

#include "engine/core/Log.h"

namespace game {

void UnlockLinkedObject::OnFirstFrame() {
    engine::Event<bool>* event = RecordEvent();
    if (!event) {
        engine::Log::Error("Unlock-linked object has no record; it stays as it is", Name());
        return;
    }
    if (!_subscribed) {
        _subscribedTo = event;
        _listener = event->Subscribe([this](bool unlocked) { OnUnlockStatusChanged(unlocked); });
        _subscribed = true;
    }
    // Changes raised before the subscription were missed, so the stored state is applied by hand.
    OnUnlockStatusChanged(RecordIsUnlocked());
}

void UnlockLinkedObject::OnUnlockStatusChanged(bool unlocked) {
    // Unequal means shown: unlocked true with isReverse true gives false, so a reversed object
    // hides.
    const bool shown = unlocked != isReverse;
    Owner().SetActive(shown);
    if (!shown) return;
    for (const auto& ref : disableTheseObjectWhenActivate)
        if (engine::SceneObject* object = ref.Get()) object->SetActive(false);
}

void UnlockLinkedObject::OnDestroy() {
    if (_subscribed && _subscribedTo) _subscribedTo->Unsubscribe(_listener);
    _subscribed = false;
    _subscribedTo = nullptr;
    _listener = 0;
}

}  // namespace game
