#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
const std::vector<Canvas*>& Canvas::Enabled() {
    return EnabledList<Canvas, ListOrder::Enabled>::All();
}

float Canvas::ScaleFactorFor(Vec2 screenSize) const {
    // The player's interface size multiplies every screen canvas; world surfaces keep theirs.
    const UiSystem* ui = UiSystem::Current();
    const float user = ui && IsScreenSpace() ? ui->UiScale() : 1.0f;
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return user;
    if (screenSize.x <= 0 || screenSize.y <= 0) return user;
    // Blend the width and height ratios in log space, so halving one and doubling the other cancel out.
    const float lw = std::log2(screenSize.x / referenceResolution.x);
    const float lh = std::log2(screenSize.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m) * user;
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->Get<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (!Owner().Get<RectTransform>()) Owner().AddComponent<RectTransform>();
    EnabledList<Canvas, ListOrder::Enabled>::Join(this, _listed);
}

void Canvas::OnDisable() {
    EnabledList<Canvas, ListOrder::Enabled>::Leave(this, _listed);
}

void Canvas::OnDestroy() {
    OnDisable();
}

}  // namespace engine::ui
