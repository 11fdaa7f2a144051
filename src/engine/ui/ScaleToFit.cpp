/*
 * Computes a scale of at most 1 from the parent's size and writes it to the transform.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float ScaleToFit::FitScale(Vec2 size, Vec2 space, Vec2 margin) {
    const Vec2 wanted = size + 2.0f * margin;
    // Also keeps the divisions below from dividing by zero.
    if (wanted.x <= 0 || wanted.y <= 0 || space.x <= 0 || space.y <= 0) return 1.0f;
    return std::min({1.0f, space.x / wanted.x, space.y / wanted.y});
}

void ScaleToFit::Fit(RectTransform& own, Vec2 parentSize) const {
    float s = 1.0f;
    if (room.x > 0 && room.y > 0) {
        s = FitScale(room, parentSize, {0, 0});
        own.SetAnchors({0, 0}, {1, 1});
        own.SetPivot({0.5f, 0.5f});
        // For a room of 1000 by 500 in a 500 by 500 parent, s is 0.5: the object becomes 1000 by
        // 1000 and scales back to 500 by 500.
        own.SetSizeDelta(parentSize / s - parentSize);
        own.SetAnchoredPosition({0, 0});
    } else {
        s = FitScale(own.GetRect().Size(), parentSize, margin);
    }
    Transform& t = GetTransform();
    const Vec3 scale(s, s, 1);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

}  // namespace engine::ui
