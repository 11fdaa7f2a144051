#pragma once
#include <map>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// One pointer in one frame, as the UI service reads it from the input (or the driver makes it up).
struct PointerSample {
    int id = kMousePointerId;
    Vec2 position{0, 0};
    bool present = true;  // false: the pointer is gone (the cursor is locked, the finger was lifted)
    bool down = false;    // pressed this frame
    bool up = false;      // released this frame
    Vec2 scroll{0, 0};
    bool touch = false;  // a finger: it leaves what it was over when lifted
};

// Routes pointers to widgets: what is under a pointer gets Enter and Exit as the pointer moves on and off
// it (and its parents up to the object both share), a press goes to the first object up from the hit that
// handles Down (else Click), the release to that same object, and a Click follows when the release
// happens over the object that took the press. Drags go to the first drag handler up from the press; once
// a drag starts, the press is taken away from a button inside it (so a scroll view's rows scroll instead
// of clicking).
class PointerDispatcher {
public:
    float dragThreshold = 10;  // pixels

    void Process(const PointerSample& sample);
    // Drops a pointer's state once it is gone for good (a lifted finger).
    void Forget(int pointerId);
    void Reset();

    const PointerEventData* Pointer(int pointerId) const;
    // The top-most raycast target under that pointer as of its last sample.
    SceneObject* Hovered(int pointerId) const;
    bool IsOverUI(int pointerId) const { return Hovered(pointerId) != nullptr; }
    bool AnyOverUI() const;

    SceneObject* Selected() const { return _selected.Get(); }
    void SetSelected(SceneObject* object, PointerEventData& data);

    // Sends an event to the handlers on one object; false when none took it.
    static bool Execute(SceneObject* object, PointerEventKind kind, PointerEventData& data);
    // The first object up the hierarchy from `from` with an enabled handler for the event.
    static SceneObject* GetEventHandler(SceneObject* from, PointerEventKind kind);
    static SceneObject* ExecuteHierarchy(SceneObject* from, PointerEventKind kind, PointerEventData& data);

private:
    void Press(PointerEventData& d, SceneObject* hit);
    void Release(PointerEventData& d, SceneObject* hit, bool touch);
    void Drag(PointerEventData& d);
    void EnterExit(PointerEventData& d, SceneObject* newEnter);

    std::map<int, PointerEventData> _pointers;
    Ref<SceneObject> _selected;
};

}  // namespace engine::ui
