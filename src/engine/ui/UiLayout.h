#pragma once
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// The layout pass: every enabled root canvas is fitted to the screen (or keeps its world size), then its
// tree is resolved top-down: each RectTransform takes its place in its parent, content size fitters size
// their objects, layout groups arrange their children.
class UiLayout {
public:
    static void LayoutAll(Vec2 screenSize);
    static void LayoutCanvas(Canvas& canvas, Vec2 screenSize);
    // Lays out one subtree under a parent rectangle (the pass does this for every canvas child).
    static void LayoutChildren(SceneObject& parent, const Rect& parentRect);

    // An element's sizes along an axis (0 width, 1 height): its layout group's or text's, overridden by
    // its LayoutElement. crossSize is the width the height is asked for.
    static LayoutSizes SizesOf(RectTransform& rt, int axis, float crossSize);
};

}  // namespace engine::ui
