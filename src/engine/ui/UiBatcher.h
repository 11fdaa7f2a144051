#pragma once
#include "engine/ui/UiDrawList.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

// Turns every enabled canvas into triangles, in draw order: canvases by sorting order, each tree
// depth-first (a parent under its children, later siblings on top). Invisible subtrees (a group at alpha
// 0) and what lies outside the screen or a mask are left out. The layout must be current. The focused
// widget, if any, gets a ring drawn over it.
class UiBatcher {
public:
    static inline const Color kFocusRingColor{1.0f, 0.80f, 0.15f, 1.0f};
    static void Build(UiDrawList& out, const SceneObject* focused = nullptr);
};

}  // namespace engine::ui
