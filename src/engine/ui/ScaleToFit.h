#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

class RectTransform;

// Keeps its object whole inside its parent's rectangle by its transform's scale about its pivot; it never
// grows it. A panel or screen made for the designed window then stays whole at a large interface size or
// in a small window. Two ways:
// - without a room, the object keeps its own size and shrinks until it fits with `margin` on every side;
// - with a room (a screen whose widgets sit against its edges), the object fills its parent and is laid
//   out in at least that room: in a smaller parent it keeps the parent's shape, grows to hold the room
//   and shrinks back to cover the parent exactly, so its edges stay the parent's edges.
// The layout pass applies it as it places the object, so a panel fits from the first frame it shows.
class ScaleToFit : public Component {
public:
    Vec2 margin{24, 24};
    Vec2 room{0, 0};

    // The scale that fits a rectangle of `size` with `margin` inside `space` (1 when it already fits).
    static float FitScale(Vec2 size, Vec2 space, Vec2 margin);

    // Sets the object's scale (and with a room its anchors and size) for the parent's rectangle.
    void Fit(RectTransform& own, Vec2 parentSize) const;
};

}  // namespace engine::ui
