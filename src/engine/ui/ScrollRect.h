#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

enum class MovementType : std::uint8_t {
    Unrestricted,
    Elastic,  // may be dragged past the ends and springs back
    Clamped,
};

// A scroll view: moves `content` inside `viewport` by dragging and by the mouse wheel, keeps it within
// bounds and lets a flick coast to a stop. A button inside it stays clickable; dragging from it scrolls
// instead (the dispatcher takes the press away from the button once the drag starts).
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60;     // canvas units per wheel step

    Event<Vec2> OnValueChanged;

    // 0..1 each way; vertical 1 is the top, horizontal 0 the left.
    Vec2 NormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    void SetHorizontalNormalizedPosition(float value);
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    bool IsDragging() const { return _dragging; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    // Once per frame after the layout pass: springs back, coasts, clamps.
    void LateStep(float unscaledDt);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Enabled scroll views, for the UI service's per-frame step.
    static const std::vector<ScrollRect*>& Enabled();

private:
    RectTransform* View() const;
    // Content and view bounds in the view's space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // How far the content must move to be back within bounds, given a move of delta first.
    Vec2 Offset(Vec2 delta) const;
    Vec2 ScreenToView(Vec2 screen) const;
    void MoveContentTo(Vec2 anchoredPosition);

    bool _dragging = false;
    Vec2 _pointerStart{0, 0};
    Vec2 _contentStart{0, 0};
    Vec2 _velocity{0, 0};
    Vec2 _prevPosition{0, 0};
    bool _hasPrev = false;
    EnabledList<ScrollRect, ListOrder::Enabled>::Membership _listed;
};

}  // namespace engine::ui
