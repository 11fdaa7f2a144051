/*
 * Keeps a value within a range and maps it both ways: to the anchors of the fill and the handle,
 * and back from a pointer position. Code and pointer both end in Set, which clamps, stores, moves
 * the visuals and raises the event last, so a listener finds everything up to date. Both mappings
 * reduce the direction to an axis and a reversal, and they must agree or the handle would not
 * follow the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float value) const {
    // NaN would pass through the clamp, as its comparisons are false. Infinities land here too, so
    // even positive infinity gives _minValue.
    if (!std::isfinite(value)) value = _minValue;
    // The range may be given backwards, but std::clamp needs its bounds in order.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    return value;
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    // Setting the old value again fits it to the new range: 8 in 0..10 becomes 5 in 0..5 and is
    // announced. A value that still fits raises nothing, but its visuals move.
    Set(_value, true);
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compared after clamping, so in 0..1 setting 1.5 and then 2 raises the event once.
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Raise(_value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A backwards one works: 7.5 in 10..0 gives -2.5 / -10 =
    // 0.25.
    if (_maxValue == _minValue) return 0;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At t = 0.25 a reversed fill spans 0.75 to 1, a normal one 0 to 0.25. The anchors on the
        // other axis are kept.
        if (reversed) {
            lo[axis] = 1 - t;
            hi[axis] = 1;
        } else {
            lo[axis] = 0;
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Drag || kind == PointerEventKind::InitializePotentialDrag ||
           Selectable::HandlesPointer(kind);
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(); h && h->Owner().Parent())
        area = h->Owner().Parent()->Get<RectTransform>();
    if (!area)
        if (RectTransform* f = fillRect.Get(); f && f->Owner().Parent())
            area = f->Owner().Parent()->Get<RectTransform>();
    if (!area) area = Owner().Get<RectTransform>();
    if (!area) return;
    const Rect r = area->GetRect();
    const Vec2 local = area->WorldToLocal(screen);
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const float span = r.Size()[axis];
    // A track without length would divide by zero, so the value is left alone.
    if (span <= 0) return;
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Positions past the ends are clamped in SetNormalizedValue.
    float t = (local[axis] - r.Min()[axis]) / span;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            // Lets the drag start without first crossing the dispatcher's movement threshold.
            data.useDragThreshold = false;
            return;
        case PointerEventKind::Down:
            Selectable::OnPointerEvent(kind, data);
            if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
            return;
        case PointerEventKind::Drag:
            if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
            return;
        default:
            Selectable::OnPointerEvent(kind, data);
            return;
    }
}

}  // namespace engine::ui
