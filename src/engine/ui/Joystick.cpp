/*
 * Turns one pointer's press and drags into a direction no longer than 1, and moves the handle to
 * match. A press stores its pointer id, and drags with that id go to Follow until Up, EndDrag or
 * disabling leads to Release, which clears the id and the value. The latest press takes the stick
 * over.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool Joystick::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::InitializePotentialDrag || kind == PointerEventKind::BeginDrag ||
           kind == PointerEventKind::EndDrag;
}

void Joystick::Follow(Vec2 screen) {
    RectTransform* bg = background.Get();
    if (!bg) bg = Owner().Get<RectTransform>();
    if (!bg) return;
    const Rect r = bg->GetRect();
    const Vec2 radius = r.Size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    // Measured in radii: with a radius of 100, a touch 150 to the right gives 1.5, which is then
    // cut to 1.
    Vec2 v = (bg->WorldToLocal(screen) - r.Center()) / radius;
    const float len = glm::length(v);
    if (len > 1) v /= len;
    // v itself is kept, so the handle still follows inside the dead zone while the value reads 0.
    _input = glm::length(v) < deadZone ? Vec2(0) : v;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * radius * handleRange);
}

void Joystick::Release() {
    _pointerId = kNoPointer;
    _input = {0, 0};
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

void Joystick::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            data.useDragThreshold = false;
            break;
        case PointerEventKind::Down:
            _pointerId = data.pointerId;
            Follow(data.position);
            break;
        case PointerEventKind::Drag:
            if (data.pointerId == _pointerId) Follow(data.position);
            break;
        case PointerEventKind::Up:
        case PointerEventKind::EndDrag:
            if (data.pointerId == _pointerId) Release();
            break;
        default:
            break;
    }
}

void Joystick::OnDisable() {
    // A stick disabled while held would otherwise keep its last value.
    Release();
}

}  // namespace engine::ui
