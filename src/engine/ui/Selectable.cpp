/*
 * Keeps hover, press and selection as three flags, derives one visual state from them on demand
 * and fades the target graphic to that state's tint. Pointer events write the flags, CurrentState
 * ranks them, and ApplyState hands the matching colour to the graphic. The state is not cached:
 * Update works it out again each frame, so a change to `interactable` or to a CanvasGroup above
 * shows without any event. Button handles the click itself and passes the other events to
 * Selectable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

const char* SelectionStateName(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return "Normal";
        case SelectionState::Highlighted:
            return "Highlighted";
        case SelectionState::Pressed:
            return "Pressed";
        case SelectionState::Selected:
            return "Selected";
        case SelectionState::Disabled:
            return "Disabled";
    }
    // Reached only by a value outside the enum; with no default case above, a compiler can warn
    // when a new state is left out.
    return "Normal";
}

const char* PointerEventName(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Enter:
            return "PointerEnter";
        case PointerEventKind::Exit:
            return "PointerExit";
        case PointerEventKind::Down:
            return "PointerDown";
        case PointerEventKind::Up:
            return "PointerUp";
        case PointerEventKind::Click:
            return "PointerClick";
        case PointerEventKind::InitializePotentialDrag:
            return "InitializePotentialDrag";
        case PointerEventKind::BeginDrag:
            return "BeginDrag";
        case PointerEventKind::Drag:
            return "Drag";
        case PointerEventKind::EndDrag:
            return "EndDrag";
        case PointerEventKind::Drop:
            return "Drop";
        case PointerEventKind::Scroll:
            return "Scroll";
        case PointerEventKind::Select:
            return "Select";
        case PointerEventKind::Deselect:
            return "Deselect";
    }
    return "?";
}

// The walk starts at the widget's own object, so a CanvasGroup beside it counts too. Disabled
// groups are ignored, and one enabled group that is not interactable blocks the widget whatever
// the groups nearer to it say.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (const CanvasGroup* g = o->Get<CanvasGroup>(); g && g->IsEnabled() && !g->interactable)
            return false;
    }
    return true;
}

// The order of the tests is the priority. A held press shows as Pressed only while the pointer is
// inside; _pointerDown lasts until Up, so returning to the widget with the button still held shows
// Pressed again.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_selected && KeepsSelection()) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha as well: with 2, the default disabled alpha of 0.5 becomes 1.
    c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
         c.a * colors.colorMultiplier};
    g->CrossFadeTint(c, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnCreate() {
    // A graphic assigned beforehand is kept. If the object has none either, ApplyState returns
    // early and the widget works untinted.
    if (!targetGraphic) targetGraphic = Owner().Get<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that a widget disabled in mid-press does not come back hovered or pressed when it
    // is enabled again.
    _pointerInside = _pointerDown = _selected = false;
    ApplyState(true);
}

void Selectable::Update() {
    // The target is set before the fade advances, so a new state starts to show in this same
    // frame. Unscaled time keeps fades running while game time is slowed or stopped.
    ApplyState(false);
    if (Graphic* g = targetGraphic.Get()) g->AdvanceTint(Time::UnscaledDeltaTime());
}

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    switch (kind) {
        case PointerEventKind::Enter:
        case PointerEventKind::Exit:
        case PointerEventKind::Down:
        case PointerEventKind::Up:
            return true;
        default:
            return false;
    }
}

void Selectable::OnPointerEvent(PointerEventKind kind, PointerEventData&) {
    switch (kind) {
        case PointerEventKind::Enter:
            _pointerInside = true;
            break;
        case PointerEventKind::Exit:
            _pointerInside = false;
            break;
        case PointerEventKind::Down:
            // A press on a blocked widget is not recorded, so it cannot turn to Pressed if the
            // widget is unblocked while held. Up clears the flag without this test, so a widget
            // blocked during a press still lets go.
            if (IsInteractable()) _pointerDown = true;
            break;
        case PointerEventKind::Up:
            _pointerDown = false;
            break;
        case PointerEventKind::Select:
            _selected = true;
            break;
        case PointerEventKind::Deselect:
            _selected = false;
            break;
        default:
            break;
    }
    ApplyState(false);
}

bool Button::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void Button::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind != PointerEventKind::Click) {
        Selectable::OnPointerEvent(kind, data);
        return;
    }
    // Tested again here because the widget may have been disabled or blocked between the press and
    // the click.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

}  // namespace engine::ui
