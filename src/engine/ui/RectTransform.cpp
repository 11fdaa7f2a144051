/*
 * Works out where a UI rectangle sits in its parent. Resolve stores the anchor point, the parent's
 * size and the resulting rectangle, and the other methods work from those stored values, so a
 * change of anchors, pivot or size reaches the rectangle only at the next Resolve. Position lives
 * in the Transform and the anchored position is derived from it. GetParts separately caches the
 * object's UI components.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScaleToFit.h"

namespace engine::ui {

Vec2 RectTransform::AnchoredPosition() const {
    return Vec2(GetTransform().LocalPosition()) - _anchorRef;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Transform& t = GetTransform();
    const Vec3 lp = t.LocalPosition();
    const Vec3 next(_anchorRef + p, lp.z);
    if (next != lp) t.SetLocalPosition(next);
}

// With an anchored position of 20, a sizeDelta of 100 and a pivot of 0.5, the offsets are -30 and
// 70.
Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (Vec2(1) - _pivot);
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // The size must be set first, as the position is found from it: offsets -30 and 70 give 100,
    // then -30 + 50 = 20.
    _sizeDelta = offsetMax - offsetMin;
    SetAnchoredPosition(offsetMin + _sizeDelta * _pivot);
}

void RectTransform::Stretch(const Padding& inset) {
    SetAnchors({0, 0}, {1, 1});
    // The right and top offsets grow outward from the parent's corner, so an inset there is
    // negative.
    SetOffsets({inset.left, inset.bottom}, {-inset.right, -inset.top});
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    _anchorMin = _anchorMax = _pivot = anchorAndPivot;
    _sizeDelta = size;
    // Measured from the last resolved anchor point; when Resolve finds the new one it shifts the
    // object by the difference, and this position holds.
    SetAnchoredPosition(position);
}

void RectTransform::SetSize(Vec2 size) {
    // Undoes the sum in Resolve: for 300 in an 800 wide parent with anchors 0 and 1, sizeDelta
    // becomes -500.
    _sizeDelta = size - _parentSize * (_anchorMax - _anchorMin);
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return parentRect.Min() + parentRect.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Resolve(const Rect& parentRect) {
    const Vec2 ref = AnchorReference(parentRect);
    if (ref != _anchorRef) {
        // Keep the anchored position: the object moves with the point its anchors mark.
        Transform& t = GetTransform();
        Vec3 lp = t.LocalPosition();
        lp.x += ref.x - _anchorRef.x;
        lp.y += ref.y - _anchorRef.y;
        t.SetLocalPosition(lp);
        _anchorRef = ref;
    }
    _parentSize = parentRect.Size();
    // Insets larger than the parent give size 0, not a negative one: 100 - 150 becomes 0.
    const Vec2 size = glm::max(Vec2(0), _parentSize * (_anchorMax - _anchorMin) + _sizeDelta);
    // The pivot is the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
    const Mat4& m = GetTransform().LocalToWorld();
    const Vec2 c[4] = {{_rect.XMin(), _rect.YMin()},
                       {_rect.XMin(), _rect.YMax()},
                       {_rect.XMax(), _rect.YMax()},
                       {_rect.XMax(), _rect.YMin()}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i], 0, 1));
}

Vec3 RectTransform::WorldCenter() const {
    return Vec3(GetTransform().LocalToWorld() * Vec4(_rect.Center(), 0, 1));
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
    return Vec2(glm::inverse(GetTransform().LocalToWorld()) * Vec4(world, 0, 1));
}

// Testing in local space keeps this right for scaled and rotated objects.
bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    return _rect.Contains(WorldToLocal(world));
}

const RectTransform::Parts& RectTransform::GetParts() {
    const SceneObject& owner = Owner();
    // Replacing one component with another can leave the count equal, so the cached references
    // still alive are counted too. The count starts at the largest value, which makes the first
    // call scan.
    bool stale = owner.ComponentCount() != _scannedCount;
    if (!stale) {
        std::size_t live = 0;
        for (const auto& g : _parts.graphics) live += g ? 1 : 0;
        live += _parts.canvas ? 1 : 0;
        live += _parts.group ? 1 : 0;
        live += _parts.mask ? 1 : 0;
        live += _parts.layoutGroup ? 1 : 0;
        live += _parts.element ? 1 : 0;
        live += _parts.fitter ? 1 : 0;
        live += _parts.fit ? 1 : 0;
        stale = live != _scannedLive;  // one of them was destroyed
    }
    if (stale) {
        _parts = {};
        for (Graphic* g : owner.GetAll<Graphic>()) _parts.graphics.emplace_back(g);
        _parts.canvas = owner.Get<Canvas>();
        _parts.group = owner.Get<CanvasGroup>();
        _parts.mask = owner.Get<RectMask2D>();
        _parts.layoutGroup = owner.Get<LayoutGroup>();
        _parts.element = owner.Get<LayoutElement>();
        _parts.fitter = owner.Get<ContentSizeFitter>();
        _parts.fit = owner.Get<ScaleToFit>();
        _scannedCount = owner.ComponentCount();
        _scannedLive = _parts.graphics.size() + (_parts.canvas ? 1 : 0) + (_parts.group ? 1 : 0) +
                       (_parts.mask ? 1 : 0) + (_parts.layoutGroup ? 1 : 0) + (_parts.element ? 1 : 0) +
                       (_parts.fitter ? 1 : 0) + (_parts.fit ? 1 : 0);
    }
    return _parts;
}

}  // namespace engine::ui
