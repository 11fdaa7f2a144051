/*
 * Turns pointer samples into events on scene objects. Process updates the state kept under the
 * pointer's id, finds the object below it, then runs press, release, hover and drag in that order.
 * Those steps pick targets by walking up the hierarchy from the hit and deliver through Execute.
 * The per-pointer state carries over between samples, while the selected object is shared by all
 * pointers. Handlers may destroy objects, so targets are remembered as Refs, which turn empty when
 * that happens.
 */
#include "engine/ui/PointerDispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRaycaster.h"

namespace engine::ui {
namespace {

// Counts enabled components only, by the same test Execute uses, so an object found here has a
// handler that Execute will call.
bool HasHandler(const SceneObject& object, PointerEventKind kind) {
    for (Component* c : object.GetAll<Component>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->HandlesPointer(kind)) return true;
    }
    return false;
}

}  // namespace

// Gives the event to every enabled handler on the object, not just the first. The result says that
// a handler was there, not what it did. A null or destroyed object yields false, so callers can
// pass a Ref's Get() unchecked.
bool PointerDispatcher::Execute(SceneObject* object, PointerEventKind kind, PointerEventData& data) {
    if (!object || object->IsDestroyed()) return false;
    Ref<SceneObject> guard(object);
    bool handled = false;
    for (Component* c : object->GetAll<Component>()) {
        if (!guard) break;  // a handler destroyed the object
        if (!c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !h->HandlesPointer(kind)) continue;
        handled = true;
        Engine::SafeCall(*c, PointerEventName(kind), [&] { h->OnPointerEvent(kind, data); });
    }
    return handled;
}

// The search starts with the object itself; a null start gives null.
SceneObject* PointerDispatcher::GetEventHandler(SceneObject* from, PointerEventKind kind) {
    for (SceneObject* o = from; o; o = o->Parent())
        if (HasHandler(*o, kind)) return o;
    return nullptr;
}

// Only the nearest object with a handler gets the event; its parents do not see it, whatever the
// handler does.
SceneObject* PointerDispatcher::ExecuteHierarchy(SceneObject* from, PointerEventKind kind,
                                                 PointerEventData& data) {
    SceneObject* target = GetEventHandler(from, kind);
    if (target) Execute(target, kind, data);
    return target;
}

const PointerEventData* PointerDispatcher::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// Null covers an unknown pointer, one over nothing and one whose hit has since been destroyed.
SceneObject* PointerDispatcher::Hovered(int pointerId) const {
    const PointerEventData* d = Pointer(pointerId);
    return d ? d->currentHit.Get() : nullptr;
}

bool PointerDispatcher::AnyOverUI() const {
    for (const auto& [id, d] : _pointers)
        if (d.currentHit) return true;
    return false;
}

// Sends no events: a sample with present false must go through Process first if Up and Exit are to
// be delivered.
void PointerDispatcher::Forget(int pointerId) {
    _pointers.erase(pointerId);
}

void PointerDispatcher::Reset() {
    _pointers.clear();
    _selected.Reset();
}

void PointerDispatcher::SetSelected(SceneObject* object, PointerEventData& data) {
    if (_selected.Get() == object) return;
    SceneObject* old = _selected.Get();
    // Stored before the events go out, so a Deselect handler that asks for the selection already
    // sees the new object.
    _selected = object;
    if (old) Execute(old, PointerEventKind::Deselect, data);
    if (object) Execute(object, PointerEventKind::Select, data);
}

// Sends Exit from the old object up to the nearest ancestor both share, then Enter from the new
// one up to it. Moving from C in A/B/C to D in A/D exits C and B and enters D; A hears nothing.
void PointerDispatcher::EnterExit(PointerEventData& d, SceneObject* newEnter) {
    if (!newEnter || !d.pointerEnter) {
        // With one end missing there is no shared ancestor, so everything still hovered exits.
        // This also serves when the entered object was destroyed but its parents live on. The list
        // is moved out so that the loop does not walk the one handlers can reach through d.
        auto hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto& h : hovered) Execute(h.Get(), PointerEventKind::Exit, d);
        if (!newEnter) {
            d.pointerEnter.Reset();
            return;
        }
    }
    SceneObject* oldEnter = d.pointerEnter.Get();
    if (oldEnter == newEnter) return;
    SceneObject* common = nullptr;
    for (SceneObject* t = oldEnter; t && !common; t = t->Parent())
        if (t == newEnter || newEnter->IsDescendantOf(*t)) common = t;
    for (SceneObject* t = oldEnter; t && t != common; t = t->Parent()) {
        Execute(t, PointerEventKind::Exit, d);
        std::erase_if(d.hovered, [t](const Ref<SceneObject>& r) { return r.Get() == t || !r; });
    }
    d.pointerEnter = newEnter;
    for (SceneObject* t = newEnter; t && t != common; t = t->Parent()) {
        Execute(t, PointerEventKind::Enter, d);
        d.hovered.emplace_back(t);
    }
}

void PointerDispatcher::Press(PointerEventData& d, SceneObject* hit) {
    d.pressed = true;
    d.eligibleForClick = true;
    // A zero delta makes the Drag call later in the same sample return at once.
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    // A finger has hovered over nothing before it lands, so this gives its target Enter ahead of
    // Down.
    EnterExit(d, hit);

    // A press on anything that does not keep the focus takes it away from the focused field.
    SceneObject* selectable = GetEventHandler(hit, PointerEventKind::Select);
    if (selectable != _selected.Get()) SetSelected(selectable, d);

    SceneObject* pressed = ExecuteHierarchy(hit, PointerEventKind::Down, d);
    // An object that handles only Click is recorded as pressed without getting Down.
    if (!pressed) pressed = GetEventHandler(hit, PointerEventKind::Click);
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Searched for apart from the press, so a button inside a scroll view can hold the press while
    // the scroll view holds the drag.
    d.pointerDrag = GetEventHandler(hit, PointerEventKind::Drag);
    if (d.pointerDrag) Execute(d.pointerDrag.Get(), PointerEventKind::InitializePotentialDrag, d);
}

void PointerDispatcher::Release(PointerEventData& d, SceneObject* hit, bool touch) {
    // Up goes to the pressed object even when the pointer has moved off it; Click also needs the
    // search from the current hit to end at that object.
    Execute(d.pointerPress.Get(), PointerEventKind::Up, d);
    SceneObject* clickHandler = GetEventHandler(hit, PointerEventKind::Click);
    if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick) {
        Execute(clickHandler, PointerEventKind::Click, d);
    } else if (d.pointerDrag && d.dragging) {
        ExecuteHierarchy(hit, PointerEventKind::Drop, d);
    }
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pressed = false;
    // Comes after Drop, and the handler still sees dragging and pointerDrag set, though pressed is
    // already false.
    if (d.pointerDrag && d.dragging) Execute(d.pointerDrag.Get(), PointerEventKind::EndDrag, d);
    d.dragging = false;
    d.pointerDrag.Reset();
    if (touch) EnterExit(d, nullptr);
}

void PointerDispatcher::Drag(PointerEventData& d) {
    if (!d.pressed || !d.pointerDrag || d.delta == Vec2(0)) return;
    // Distance is measured from the press, not per sample: with a threshold of 10, two moves of 6
    // pixels the same way start the drag on the second.
    if (!d.dragging && (!d.useDragThreshold || glm::distance(d.pressPosition, d.position) >= dragThreshold)) {
        Execute(d.pointerDrag.Get(), PointerEventKind::BeginDrag, d);
        d.dragging = true;
    }
    if (!d.dragging) return;
    // When one object holds both press and drag it keeps the press, and can still get Click on
    // release.
    if (d.pointerPress && d.pointerPress.Get() != d.pointerDrag.Get()) {
        Execute(d.pointerPress.Get(), PointerEventKind::Up, d);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    Execute(d.pointerDrag.Get(), PointerEventKind::Drag, d);
}

void PointerDispatcher::Process(const PointerSample& sample) {
    auto [it, fresh] = _pointers.try_emplace(sample.id);
    PointerEventData& d = it->second;
    d.pointerId = sample.id;
    if (!sample.present) {
        // Gone while pressing: the press ends over nothing, so it clicks nothing.
        if (d.pressed) Release(d, nullptr, true);
        EnterExit(d, nullptr);
        d.currentHit.Reset();
        return;
    }
    // A new pointer has no earlier position to measure from.
    d.delta = fresh ? Vec2(0) : sample.position - d.position;
    d.position = sample.position;
    d.scrollDelta = sample.scroll;
    SceneObject* hit = UiRaycaster::Raycast(d.position).object;
    d.currentHit = hit;

    // Press and release are tested one after the other, so a tap that begins and ends within one
    // sample still runs both.
    if (sample.down && !d.pressed) Press(d, hit);
    if (sample.up && d.pressed) Release(d, hit, sample.touch);
    // Release has already sent Exit for a lifted finger; hovering again here would enter the
    // object anew.
    if (!(sample.up && sample.touch)) {
        EnterExit(d, hit);
        Drag(d);
    }
    if (sample.scroll != Vec2(0)) ExecuteHierarchy(hit, PointerEventKind::Scroll, d);
}

}  // namespace engine::ui
