#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float ScaleToFit::FitScale(Vec2 size, Vec2 room, Vec2 margin) {
    const Vec2 wanted = size + 2.0f * margin;
    if (wanted.x <= 0 || wanted.y <= 0 || room.x <= 0 || room.y <= 0) return 1.0f;
    return std::min({1.0f, room.x / wanted.x, room.y / wanted.y});
}

void ScaleToFit::Update() {
    const RectTransform* own = Owner().Get<RectTransform>();
    const SceneObject* parent = Owner().Parent();
    const RectTransform* outer = parent ? parent->Get<RectTransform>() : nullptr;
    if (!own || !outer) return;
    const float s = FitScale(own->GetRect().Size(), outer->GetRect().Size(), margin);
    Transform& t = GetTransform();
    const Vec3 scale(s, s, 1);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

}  // namespace engine::ui
