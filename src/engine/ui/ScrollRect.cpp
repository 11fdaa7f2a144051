/*
 * Moves a content rectangle within a view by drag, wheel and coasting. Pointer events place the
 * content at once, while LateStep springs it back or lets it coast when no drag is on, and
 * measures its speed during one. Both rely on Offset, the move that would bring the content back
 * to the view's edges, which is worked out from Bounds in the view's own space. The drag start
 * recorded at BeginDrag is the base for each Drag that follows.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// A critically damped spring towards target, as smooth as a hand letting go.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long step cannot blow
    // up. At x = 1 it gives about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

// Dragging past the end moves the content less and less, up to the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign and stays below the view's size: 100 past the end of a 400 view
    // gives about 48.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1 : 1);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return Owner().Get<RectTransform>();
}

// Takes the content's corners through world space into the view's space and boxes them, so scaled
// or rotated content is measured as it appears. Returns false when either rectangle is missing.
bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    view = v->GetRect();
    Vec3 corners[4];
    c->WorldCorners(corners);
    const Mat4 toView = glm::inverse(v->GetTransform().LocalToWorld());
    Vec2 lo{1e30f}, hi{-1e30f};
    for (const Vec3& w : corners) {
        const Vec2 p = Vec2(toView * Vec4(w, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = Rect::MinMax(lo, hi);
    return true;
}

// Tells how far the content, once moved by delta, must still move to leave no gap. With the view's
// top at 400 and tall content's top at 350, y is 50. Unrestricted movement has no limits, so the
// answer is zero.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Rect view, c;
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted || !Bounds(view, c)) return offset;
    c.x += delta.x;
    c.y += delta.y;
    if (horizontal) {
        // Content that fits the view is held at the left edge, and at the top edge in the vertical
        // case below.
        if (c.width <= view.width)
            offset.x = view.XMin() - c.XMin();
        else if (c.XMin() > view.XMin())
            offset.x = view.XMin() - c.XMin();
        else if (c.XMax() < view.XMax())
            offset.x = view.XMax() - c.XMax();
    }
    if (vertical) {
        if (c.height <= view.height)
            offset.y = view.YMax() - c.YMax();
        else if (c.YMax() < view.YMax())
            offset.y = view.YMax() - c.YMax();
        else if (c.YMin() > view.YMin())
            offset.y = view.YMin() - c.YMin();
    }
    return offset;
}

Vec2 ScrollRect::ScreenToView(Vec2 screen) const {
    RectTransform* v = View();
    return v ? v->WorldToLocal(screen) : screen;
}

void ScrollRect::MoveContentTo(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 p = c->AnchoredPosition();
    // An axis that does not scroll keeps its present position.
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    c->SetAnchoredPosition(p);
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c)) return {0, 1};
    const float sx = c.width - view.width, sy = c.height - view.height;
    const float h = sx > 0 ? std::clamp((view.XMin() - c.XMin()) / sx, 0.0f, 1.0f) : 0.0f;
    // 1 is the top and 0 the bottom: content of 1000 in a view of 400, with its top 150 above the
    // view's, gives 1 - 150 / 600 = 0.75. With nothing to scroll it is 1.
    const float v = sy > 0 ? std::clamp(1 - (c.YMax() - view.YMax()) / sy, 0.0f, 1.0f) : 1.0f;
    return {h, v};
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Rect view, c;
    RectTransform* rt = content.Get();
    if (!rt || !Bounds(view, c)) return;
    const float scrollable = std::max(0.0f, c.height - view.height);
    // The reverse of NormalizedPosition: 0.75 with 600 to scroll puts the content's top 150 above
    // the view's.
    const float desiredTop = view.YMax() + (1 - std::clamp(value, 0.0f, 1.0f)) * scrollable;
    Vec2 p = rt->AnchoredPosition();
    p.y += desiredTop - c.YMax();
    rt->SetAnchoredPosition(p);
    // Otherwise leftover speed would carry the content away from the place just set.
    _velocity.y = 0;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Rect view, c;
    RectTransform* rt = content.Get();
    if (!rt || !Bounds(view, c)) return;
    const float scrollable = std::max(0.0f, c.width - view.width);
    const float desiredLeft = view.XMin() - std::clamp(value, 0.0f, 1.0f) * scrollable;
    Vec2 p = rt->AnchoredPosition();
    p.x += desiredLeft - c.XMin();
    rt->SetAnchoredPosition(p);
    _velocity.x = 0;
}

// Down, Click and Select are left out, so the dispatcher's search for those passes on to the
// parents.
bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
        case PointerEventKind::BeginDrag:
        case PointerEventKind::Drag:
        case PointerEventKind::EndDrag:
        case PointerEventKind::Scroll:
            return true;
        default:
            return false;
    }
}

void ScrollRect::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            // A press stops content that is still coasting, before any drag begins.
            _velocity = {0, 0};
            break;
        case PointerEventKind::BeginDrag:
            // From where the press began, so the content stays under the finger.
            _pointerStart = ScreenToView(data.pressPosition);
            _contentStart = c->AnchoredPosition();
            _dragging = true;
            break;
        case PointerEventKind::Drag: {
            // Being disabled in mid-drag clears the flag, and later Drag events are ignored until
            // a new BeginDrag.
            if (!_dragging) break;
            // Measured from the start of the press rather than summed per event, so pulling back
            // from past the end retraces the same path.
            const Vec2 delta = ScreenToView(data.position) - _pointerStart;
            Vec2 position = _contentStart + delta;
            // Bounds reads the content where it is now, so the trial move is relative to that and
            // not to the start of the drag.
            const Vec2 offset = Offset(position - c->AnchoredPosition());
            position += offset;
            if (movementType == MovementType::Elastic) {
                Rect view, bounds;
                if (Bounds(view, bounds)) {
                    // The offset has just put the content at the edge; this lets it back out by
                    // the damped amount, so a pull of 100 shows as about 48 in a 400 view.
                    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
                    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
                }
            }
            MoveContentTo(position);
            break;
        }
        case PointerEventKind::EndDrag:
            _dragging = false;
            break;
        case PointerEventKind::Scroll: {
            Vec2 delta = data.scrollDelta;
            // Scrolling up moves the content down, which brings its upper part into view.
            delta.y = -delta.y;
            if (vertical && !horizontal) {
                // With one axis to scroll, the stronger wheel direction drives it, so a sideways
                // wheel also moves a vertical list.
                if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
                delta.x = 0;
            }
            if (horizontal && !vertical) {
                if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
                delta.y = 0;
            }
            Vec2 position = c->AnchoredPosition() + delta * scrollSensitivity;
            // The wheel never overshoots: it stops at the ends.
            position += Offset(position - c->AnchoredPosition());
            _velocity = {0, 0};
            MoveContentTo(position);
            break;
        }
        default:
            break;
    }
}

void ScrollRect::LateStep(float dt) {
    RectTransform* c = content.Get();
    if (!c || dt <= 0) return;
    const Vec2 before = c->AnchoredPosition();
    const Vec2 offset = Offset({0, 0});
    if (!_dragging && (offset != Vec2(0) || _velocity != Vec2(0))) {
        Vec2 position = before;
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                _velocity[axis] = 0;
                continue;
            }
            // The spring acts only while the content is past an edge, with that edge as its
            // target; inside the limits the axis coasts or stops.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of step length: at a rate
                // of 0.25, two steps of half a second halve the speed twice, the same as one full
                // second.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += Offset(position - before);
        MoveContentTo(position);
    }
    const Vec2 now = c->AnchoredPosition();
    if (_dragging && inertia && _hasPrev) {
        const Vec2 v = (now - _prevPosition) / dt;
        // Blends in a share of the newest speed, 20% at a step of 0.02 s and all of it from 0.1 s
        // up, so one uneven step does not decide the throw.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10));
    }
    // Recorded in steps without a drag as well, so the first step of a drag has a position to
    // measure from.
    _prevPosition = now;
    _hasPrev = true;
    if (now != before) OnValueChanged.Raise(NormalizedPosition());
}

const std::vector<ScrollRect*>& ScrollRect::Enabled() {
    return EnabledList<ScrollRect, ListOrder::Enabled>::All();
}

void ScrollRect::OnEnable() {
    EnabledList<ScrollRect, ListOrder::Enabled>::Join(this, _listed);
    // A position from before the object was disabled must not count as movement in the first step.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {0, 0};
    EnabledList<ScrollRect, ListOrder::Enabled>::Leave(this, _listed);
}

void ScrollRect::OnDestroy() {
    // Takes the object off the enabled list, which holds plain pointers and would otherwise keep
    // one to a destroyed object.
    OnDisable();
}

}  // namespace engine::ui
