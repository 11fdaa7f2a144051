#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

// The on-screen stick of the touch scheme: press inside its area and drag; the handle follows the finger
// within the background's circle and the value is the offset from the centre, each axis -1..1.
// Releasing centres it. Inputs below deadZone (of the radius) read 0.
class Joystick : public Component, public PointerHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vec2 Direction() const { return _input; }
    bool IsHeld() const { return _pointerId != kNoPointer; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    void Follow(Vec2 screen);
    void Release();

    Vec2 _input{0, 0};
    int _pointerId = kNoPointer;
};

}  // namespace engine::ui
