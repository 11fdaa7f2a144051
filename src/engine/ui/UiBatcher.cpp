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

struct DrawWalk {
    UiMeshBuilder& builder;
    Mat4 canvasFromWorld;
    Mat4 canvasToWorld;
    bool worldSpace;

    void Visit(SceneObject& object, float alpha, std::optional<Rect> clip) {
        if (!object.IsActive()) return;
        RectTransform* rt = object.Get<RectTransform>();
        std::size_t resumeLayer = static_cast<std::size_t>(-1);
        if (rt) {
            const auto& parts = rt->GetParts();
            if (const CanvasGroup* g = parts.group.Get(); g && g->IsEnabled()) {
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
            builder.SetClip(clip);
            for (const auto& gr : parts.graphics) {
                Graphic* graphic = gr.Get();
                if (!graphic || !graphic->IsEnabled()) continue;
                builder.SetElement(toCanvas, alpha, graphic->Tint());
                graphic->Populate(builder, rect);
            }
            if (const RectMask2D* m = parts.mask.Get(); m && m->IsEnabled()) {
                const Vec2 a = toCanvas.Apply(rect.Min()), b = toCanvas.Apply(rect.Max());
                const Rect maskRect = Rect::MinMax(glm::min(a, b), glm::max(a, b));
                clip = clip ? clip->Intersect(maskRect) : maskRect;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), alpha, clip);
        if (resumeLayer != static_cast<std::size_t>(-1)) builder.ResumeLayer(resumeLayer);
    }
};

}  // namespace

void UiBatcher::Build(UiDrawList& out) {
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
        if (!world) visible = rt->GetRect();
        builder.BeginLayer(canvas, world, canvas->sortingOrder, toWorld, visible);
        builder.SetPixelScale(canvas->ScaleFactor());
        DrawWalk walk{builder, glm::inverse(toWorld), toWorld, world};
        walk.Visit(canvas->Owner(), 1.0f, std::nullopt);
    }
    // Screen layers by sorting order (stable: equal orders keep their draw order), world layers after.
    std::stable_sort(out.layers.begin(), out.layers.end(), [](const UiDrawLayer& a, const UiDrawLayer& b) {
        if (a.worldSpace != b.worldSpace) return !a.worldSpace;
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace engine::ui
