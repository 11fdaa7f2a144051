#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Graphic;
class Canvas;
class CanvasGroup;
class RectMask2D;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class ScaleToFit;

// The screen rectangle of a UI object: anchors in the parent's rectangle (0..1 each way), a pivot in its
// own (0..1), and the size beyond the anchors' span (sizeDelta). The object's Transform stays the truth
// for where it is, so tweens of its local position move it; the anchored position is the Transform's
// local position minus the point the anchors mark in the parent, and it is kept when the parent resizes.
//
// On a screen canvas one unit of world space is one screen pixel (origin bottom left), so a UI object's
// Transform position is its pivot's place on the screen.
class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Distances of the lower-left and upper-right corners from the anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Fills the parent, inset by the padding.
    void Stretch(const Padding& inset = {});
    // Anchors and pivot at one point of the parent, at a distance from it, with a fixed size.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    // Sets the size along both axes whatever the anchors' span (as the layout would show it now).
    void SetSize(Vec2 size);

    // The rectangle in the object's own space (the pivot at the origin), as the last layout pass left it.
    const Rect& GetRect() const { return _rect; }
    Vec2 Size() const { return _rect.Size(); }

    // Corners in world space (screen pixels on a screen canvas): lower left, upper left, upper right,
    // lower right.
    void WorldCorners(Vec3 out[4]) const;
    // The rectangle's centre in world space (screen pixels on a screen canvas).
    Vec3 WorldCenter() const;
    // A world point (a screen point on a screen canvas) in this rectangle's own space.
    Vec2 WorldToLocal(Vec2 world) const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Components of the same object that the layout, the batcher and the dispatcher ask for every
    // frame, found once and found again when the object's components change.
    struct Parts {
        std::vector<Ref<Graphic>> graphics;
        Ref<Canvas> canvas;
        Ref<CanvasGroup> group;
        Ref<RectMask2D> mask;
        Ref<LayoutGroup> layoutGroup;
        Ref<LayoutElement> element;
        Ref<ContentSizeFitter> fitter;
        Ref<ScaleToFit> fit;
    };
    const Parts& GetParts();

private:
    friend class UiLayout;

    // Places this rectangle in the parent's rectangle; the layout pass calls it top-down.
    void Resolve(const Rect& parentRect);
    Vec2 AnchorReference(const Rect& parentRect) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchorRef{0, 0};  // the anchor point in the parent's space, as last resolved
    Vec2 _parentSize{0, 0};
    Rect _rect{-50, -50, 100, 100};

    Parts _parts;
    std::size_t _scannedCount = static_cast<std::size_t>(-1);
    std::size_t _scannedLive = 0;
};

}  // namespace engine::ui
