/*
 * Sizes and places the tree of each enabled root canvas from the top down. LayoutAll picks the
 * canvases, LayoutCanvas sets the root's rect directly, and LayoutChildren resolves each child
 * against its parent's rect before going deeper. Fitters ask SizesOf how large the content wants
 * to be, so an object's size is settled before its own children are placed.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Width goes first and is stored in size, so the height is then asked for at the new width: text
// fitted from 300 to 120 wide gets the height it needs at 120. An unconstrained axis keeps its
// current size.
void ApplyFitter(RectTransform& rt, const ContentSizeFitter& fitter) {
    Vec2 size = rt.GetRect().Size();
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? fitter.horizontalFit : fitter.verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const LayoutSizes s = UiLayout::SizesOf(rt, axis, axis == 1 ? size.x : 0);
        const float want = mode == FitMode::MinSize ? s.min : std::max(s.preferred, s.min);
        if (want != size[axis]) {
            size[axis] = want;
            changed = true;
        }
    }
    if (changed) rt.SetSize(size);
}

}  // namespace

// An enabled layout group decides alone; without one, the first enabled Text does, and later ones
// are ignored. With neither, the sizes keep their defaults until the element overrides them.
LayoutSizes UiLayout::SizesOf(RectTransform& rt, int axis, float crossSize) {
    LayoutSizes out;
    const auto& parts = rt.GetParts();
    if (parts.layoutGroup && parts.layoutGroup->IsEnabled()) {
        out = parts.layoutGroup->CalcSizes(rt, axis, crossSize);
    } else {
        for (const auto& g : parts.graphics) {
            const auto* text = dynamic_cast<const Text*>(g.Get());
            if (!text || !text->IsEnabled()) continue;
            out.preferred = axis == 0 ? text->PreferredWidth() : text->PreferredHeight(crossSize);
            break;
        }
    }
    if (const LayoutElement* e = parts.element.Get(); e && e->IsEnabled()) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flex = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // A negative value leaves the size found above; zero counts as set and replaces it.
        if (min >= 0) out.min = min;
        if (pref >= 0) out.preferred = pref;
        if (flex >= 0) out.flexible = flex;
    }
    // A minimum also lifts the preferred size: text preferring 80 with a minimum of 100 and no
    // preferred override ends at 100.
    out.preferred = std::max(out.preferred, out.min);
    return out;
}

void UiLayout::LayoutChildren(SceneObject& parent, const Rect& parentRect) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        SceneObject& child = parent.Child(i);
        RectTransform* rt = child.Get<RectTransform>();
        if (!child.IsActiveSelf()) {
            // An inactive object still has a place (a template's position is read while it stays hidden);
            // its subtree waits until it shows.
            if (rt) rt->Resolve(parentRect);
            continue;
        }
        // Without a RectTransform the object has no rect of its own, so its children are placed in
        // the nearest one above.
        if (!rt) {
            LayoutChildren(child, parentRect);
            continue;
        }
        // The fitter reads the current rect, so it must be resolved first. Each step that may
        // change the size is followed by another Resolve, so the next one sees the new rect.
        rt->Resolve(parentRect);
        const auto& parts = rt->GetParts();
        if (parts.fitter && parts.fitter->IsEnabled()) {
            ApplyFitter(*rt, *parts.fitter);
            rt->Resolve(parentRect);
        }
        if (parts.fit && parts.fit->IsEnabled()) {
            parts.fit->Fit(*rt, parentRect.Size());
            rt->Resolve(parentRect);
        }
        // Needs this object's final rect, and runs before the descent that resolves the children.
        if (parts.layoutGroup && parts.layoutGroup->IsEnabled()) parts.layoutGroup->Arrange(*rt);
        LayoutChildren(child, rt->GetRect());
    }
}

void UiLayout::LayoutCanvas(Canvas& canvas, Vec2 screenSize) {
    SceneObject& root = canvas.Owner();
    RectTransform* rt = root.Get<RectTransform>();
    if (!rt) rt = &root.AddComponent<RectTransform>();
    if (canvas.IsScreenSpace()) {
        const float s = canvas.ScaleFactorFor(screenSize);
        canvas._scaleFactor = s;
        Transform& t = root.GetTransform();
        // The canvas covers the screen: one world unit below it is one pixel.
        const Vec3 pos(screenSize * 0.5f, 0);
        const Vec3 scale(s, s, 1);
        if (t.LocalPosition() != pos) t.SetLocalPosition(pos);
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
        if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
        // A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by 720. Its left edge at -640
        // maps to -640 * 1.5 + 960 = 0, the screen's edge. The scale must not be zero.
        const Vec2 size = screenSize / s;
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        // The root has no parent rect to resolve against, so the results are written straight into
        // its fields.
        rt->_anchorRef = {0, 0};
        rt->_parentSize = size;
        rt->_rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    } else {
        canvas._scaleFactor = canvas.worldPixelsPerUnit;
        // A negative size becomes zero. The pivot is the rect's origin: 200 by 100 with pivot
        // (0.5, 0) spans x from -100 to 100 and y from 0 to 100.
        const Vec2 size = glm::max(Vec2(0), rt->SizeDelta());
        rt->_rect = {-rt->Pivot().x * size.x, -rt->Pivot().y * size.y, size.x, size.y};
    }
    LayoutChildren(root, rt->GetRect());
}

void UiLayout::LayoutAll(Vec2 screenSize) {
    for (Canvas* c : Canvas::Enabled()) {
        // Nested canvases are skipped here because they are laid out as ordinary children of their
        // root's tree.
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        LayoutCanvas(*c, screenSize);
    }
}

}  // namespace engine::ui
