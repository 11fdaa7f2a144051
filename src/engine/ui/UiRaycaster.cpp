/*
 * Finds the topmost graphic under a screen point by walking the root screen canvases in the order
 * they are drawn. The walk hands blocking, clip and sorting order down the tree and keeps the best
 * hit so far, so one pass over all canvases is enough. The masks are built the same way as for
 * drawing, so what a mask cuts away cannot be hit.
 */
#include "engine/ui/UiRaycaster.h"

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine::ui {
namespace {

struct RaycastWalk {
    Vec2 screen;
    Mat4 canvasFromWorld;
    Vec2 canvasPoint;
    UiHit best;
    // Runs on across all canvases, so it gives one draw order for the whole raycast.
    int counter = 0;

    void Offer(SceneObject& object, Graphic& graphic, int sortingOrder) {
        const int index = counter;
        // Sorting order decides first, then the later draw: order 5 beats order 0 even if drawn
        // earlier, and at equal order index 7 beats index 3.
        if (!best.object || sortingOrder > best.sortingOrder ||
            (sortingOrder == best.sortingOrder && index > best.drawIndex))
            best = {&object, &graphic, sortingOrder, index};
    }

    void Visit(SceneObject& object, bool blocks, const std::optional<Rect>& clip, int sortingOrder) {
        if (!object.IsActive()) return;
        RectTransform* rt = object.Get<RectTransform>();
        std::optional<Rect> childClip = clip;
        if (rt) {
            const auto& parts = rt->GetParts();
            // Once off, blocking stays off for the whole subtree; a group further down cannot turn
            // it on again. Siblings keep their own copy.
            if (const CanvasGroup* g = parts.group.Get(); g && g->IsEnabled() && !g->blocksRaycasts)
                blocks = false;
            if (const Canvas* c = parts.canvas.Get();
                c && c->IsEnabled() && c->overrideSorting && !c->IsRootCanvas())
                sortingOrder = c->sortingOrder;
            const bool inside = !clip || clip->Contains(canvasPoint);
            for (const auto& gr : parts.graphics) {
                Graphic* graphic = gr.Get();
                if (!graphic || !graphic->IsEnabled()) continue;
                // Counted before the tests below, so graphics that take no hits still hold their
                // place in the draw order.
                ++counter;
                if (!blocks || !graphic->raycastTarget || !inside) continue;
                // The screen point serves as a world point, because a screen canvas is laid out
                // with one world unit per pixel.
                const Vec2 local = rt->WorldToLocal(screen);
                if (graphic->HitTest(local, rt->GetRect())) Offer(object, *graphic, sortingOrder);
            }
            if (const RectMask2D* m = parts.mask.Get(); m && m->IsEnabled()) {
                const Affine2 toCanvas =
                    Affine2::FromMat4(canvasFromWorld * rt->GetTransform().LocalToWorld());
                const Rect r = rt->GetRect();
                const Vec2 a = toCanvas.Apply(r.Min()), b = toCanvas.Apply(r.Max());
                const Rect maskRect = Rect::MinMax(glm::min(a, b), glm::max(a, b));
                // Goes to the children only; this object's own graphics were tested against the
                // clip from above.
                childClip = clip ? clip->Intersect(maskRect) : maskRect;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Visit(object.Child(i), blocks, childClip, sortingOrder);
    }
};

}  // namespace

UiHit UiRaycaster::Raycast(Vec2 screen) {
    // One walk over every canvas in draw order, so later canvases of the same sorting order win ties.
    RaycastWalk walk;
    walk.screen = screen;
    for (Canvas* canvas : Canvas::Enabled()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsScreenSpace() || !canvas->IsRootCanvas()) continue;
        walk.canvasFromWorld = glm::inverse(canvas->GetTransform().LocalToWorld());
        // The clips are in canvas units, so the point is brought into that space once per canvas.
        walk.canvasPoint = Vec2(walk.canvasFromWorld * Vec4(screen, 0, 1));
        walk.Visit(canvas->Owner(), true, std::nullopt, canvas->sortingOrder);
    }
    return walk.best;
}

float UiRaycaster::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    // Starts at the object itself and multiplies the enabled groups up to the root: 0.5 under 0.5
    // gives 0.25, and no group at all gives 1.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->Get<CanvasGroup>(); g && g->IsEnabled()) alpha *= g->alpha;
    return alpha;
}

}  // namespace engine::ui
