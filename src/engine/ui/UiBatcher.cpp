/*
 * Walks each enabled root canvas and writes what it shows into the draw list as layers of
 * triangles. Build opens a layer for the canvas and starts a recursive walk, which hands alpha and
 * clip down by value while the graphics fill the shared mesh builder. A nested canvas with its own
 * sorting gets a separate layer, and the walk returns to the outer one afterwards. Layers are
 * sorted only after the last walk, because the walk refers to them by index.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine::ui {
namespace {

// State of one root canvas's walk. Both matrices belong to the root, and nested canvases keep
// using them, so the vertices of a walk share the root's space.
struct DrawWalk {
    UiMeshBuilder& builder;
    Mat4 canvasFromWorld;
    Mat4 canvasToWorld;
    bool worldSpace;
    const SceneObject* focused = nullptr;

    void Visit(SceneObject& object, float alpha, std::optional<Rect> clip) {
        if (!object.IsActive()) return;
        RectTransform* rt = object.Get<RectTransform>();
        std::size_t resumeLayer = static_cast<std::size_t>(-1);
        if (rt) {
            const auto& parts = rt->GetParts();
            if (const CanvasGroup* g = parts.group.Get(); g && g->IsEnabled()) {
                // Group alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. The return
                // below comes before a layer is opened, so a hidden subtree adds none.
                alpha *= g->alpha;
                if (alpha <= 0.001f) return;
            }
            if (const Canvas* c = parts.canvas.Get();
                c && c->IsEnabled() && c->overrideSorting && !c->IsRootCanvas()) {
                resumeLayer = builder.CurrentLayer();
                builder.BeginLayer(c, worldSpace, c->sortingOrder, canvasToWorld, std::nullopt);
            }
            const Affine2 toCanvas = Affine2::FromMat4(canvasFromWorld * rt->GetTransform().LocalToWorld());
            const Rect& rect = rt->GetRect();
            // Keeps the clip of the ancestors, before this object's own mask narrows it; the ring
            // lies outside the rect, so that mask would cut it away.
            if (&object == focused) focusRing = FocusRing{toCanvas, rect, alpha, clip};
            // Set again for each object, since BeginLayer and earlier siblings change the
            // builder's clip.
            builder.SetClip(clip);
            for (const auto& gr : parts.graphics) {
                Graphic* graphic = gr.Get();
                if (!graphic || !graphic->IsEnabled()) continue;
                builder.SetElement(toCanvas, alpha, graphic->Tint());
                graphic->Populate(builder, rect);
            }
            if (const RectMask2D* m = parts.mask.Get(); m && m->IsEnabled()) {
                // Min and max put the corners in order when a negative scale mirrors the rect: x
                // from 0 to 10 at scale -1 gives 0 and -10, so the mask spans -10 to 0. Only the
                // children get the narrowed clip.
                const Vec2 a = toCanvas.Apply(rect.Min()), b = toCanvas.Apply(rect.Max());
                const Rect maskRect = Rect::MinMax(glm::min(a, b), glm::max(a, b));
                clip = clip ? clip->Intersect(maskRect) : maskRect;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), alpha, clip);
        if (&object == focused && focusRing) DrawFocusRing();
        // Comes after the children and the ring, so both still land in the nested layer.
        if (resumeLayer != static_cast<std::size_t>(-1)) builder.ResumeLayer(resumeLayer);
    }

    // Over the widget and its children, a little outside its edge.
    void DrawFocusRing() {
        constexpr float kMargin = 7, kBorder = 5, kRadius = 16;
        const Rect r{focusRing->rect.x - kMargin, focusRing->rect.y - kMargin,
                     focusRing->rect.width + 2 * kMargin, focusRing->rect.height + 2 * kMargin};
        builder.SetClip(focusRing->clip);
        builder.SetElement(focusRing->toCanvas, focusRing->alpha, Color::White());
        ShapeInfo shape;
        shape.center = r.Center();
        shape.half = r.Size() * 0.5f;
        // The radius may not exceed half a side: a 20 by 10 widget gets a 34 by 24 ring, whose
        // halves are 17 and 12, so the radius drops from 16 to 12.
        shape.radius = std::min({kRadius, shape.half.x, shape.half.y});
        shape.border = kBorder;
        const Vec2 white = builder.WhiteUv();
        builder.Quad(r, Vec4(white.x, white.y, white.x, white.y), builder.Pack(UiBatcher::kFocusRingColor),
                     UiShade::Shape, builder.Atlas(), &shape);
    }

    struct FocusRing {
        Affine2 toCanvas;
        Rect rect;
        float alpha;
        std::optional<Rect> clip;
    };
    std::optional<FocusRing> focusRing;
};

}  // namespace

void UiBatcher::Build(UiDrawList& out, const SceneObject* focused) {
    out.Clear();
    UiMeshBuilder builder(out);
    const Font& font = Font::Current();
    builder.SetAtlas(font.Texture(), font.WhiteUv());
    for (Canvas* canvas : Canvas::Enabled()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        RectTransform* rt = canvas->Owner().Get<RectTransform>();
        if (!rt) continue;
        const Mat4& toWorld = canvas->GetTransform().LocalToWorld();
        const bool world = !canvas->IsScreenSpace();
        // What lies off screen is not drawn (a panel slid out of view): a screen canvas is the screen.
        std::optional<Rect> visible;
        // In canvas units, the same space as the vertices, so the layout must have set this rect
        // before.
        if (!world) visible = rt->GetRect();
        builder.BeginLayer(canvas, world, canvas->sortingOrder, toWorld, visible);
        builder.SetPixelScale(canvas->ScaleFactor());
        DrawWalk walk{builder, glm::inverse(toWorld), toWorld, world, focused};
        walk.Visit(canvas->Owner(), 1.0f, std::nullopt);
    }
    // Screen layers by sorting order (stable: equal orders keep their draw order), world layers after.
    std::stable_sort(out.layers.begin(), out.layers.end(), [](const UiDrawLayer& a, const UiDrawLayer& b) {
        // Moving a layer is enough to reorder drawing: its batches hold index ranges into the
        // shared arrays, which stay where they are.
        if (a.worldSpace != b.worldSpace) return !a.worldSpace;
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace engine::ui
