#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Pointer events of its object handed to listeners, one entry per event kind it listens to. It takes only
// the kinds it has entries for, so a drag still reaches the scroll view around it.
class EventTrigger : public Component, public PointerHandler {
public:
    struct Entry {
        PointerEventKind eventID = PointerEventKind::Down;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    Entry& Add(PointerEventKind kind) {
        triggers.push_back(Entry{kind, {}});
        return triggers.back();
    }

    bool HandlesPointer(PointerEventKind kind) const override {
        for (const Entry& e : triggers)
            if (e.eventID == kind) return true;
        return false;
    }
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override {
        for (std::size_t i = 0; i < triggers.size(); ++i)
            if (triggers[i].eventID == kind) triggers[i].callback.Raise(data);
    }
};

}  // namespace engine::ui
