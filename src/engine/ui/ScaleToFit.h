#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

// Shrinks its object, by its transform's scale about its pivot, so that its rectangle with a margin on
// every side fits inside its parent's rectangle; it never grows it. A panel made for the designed screen
// then stays whole at a large interface size or in a small window.
class ScaleToFit : public Component {
public:
    Vec2 margin{24, 24};

    // The scale that fits a rectangle of `size` with `margin` inside `room` (1 when it already fits).
    static float FitScale(Vec2 size, Vec2 room, Vec2 margin);

    void Update() override;
};

}  // namespace engine::ui
