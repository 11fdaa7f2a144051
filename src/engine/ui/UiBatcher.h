#pragma once
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// Turns every enabled canvas into triangles, in draw order: canvases by sorting order, each tree
// depth-first (a parent under its children, later siblings on top). Invisible subtrees (a group at alpha
// 0) and what lies outside the screen or a mask are left out. The layout must be current.
class UiBatcher {
public:
    static void Build(UiDrawList& out);
};

}  // namespace engine::ui
