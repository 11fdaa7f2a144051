#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine::ui {

enum class PointerEventKind : std::uint8_t {
    Enter,
    Exit,
    Down,
    Up,
    Click,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    Select,
    Deselect,
};

const char* PointerEventName(PointerEventKind kind);

// Pointer ids: the mouse, the automation driver's pointer, and fingers from 0 up.
inline constexpr int kMousePointerId = -1;
inline constexpr int kDriverPointerId = -2;

// One pointer's state as the dispatcher hands it to handlers. Positions are screen pixels, origin at the
// bottom left.
struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 scrollDelta{0, 0};
    Ref<SceneObject> pointerEnter;     // the object under the pointer that received Enter
    Ref<SceneObject> pointerPress;     // the object that took the press (Down, else Click)
    Ref<SceneObject> rawPointerPress;  // the object hit when pressed
    Ref<SceneObject> pointerDrag;      // the object that takes drags of this press
    Ref<SceneObject> currentHit;       // the top-most raycast target under the pointer
    std::vector<Ref<SceneObject>> hovered;
    bool pressed = false;  // the button or finger is down
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;
};

// What a component implements to receive pointer events: the dispatcher sends an event to the first
// object up the hierarchy from the hit that has an enabled component handling it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;
    // Whether a controller's d-pad can move the focus here and its south button press it (buttons and
    // switches; not sliders, fields or scroll views).
    virtual bool TakesGamepadFocus() const { return false; }
};

}  // namespace engine::ui
