#pragma once
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Graphic;

struct UiHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int drawIndex = -1;
};

// Finds what the pointer is over: the top-most raycast target of the screen canvases (highest sorting
// order, then drawn last) whose rectangle holds the point, inside its masks, under groups that block
// raycasts. World canvases are displays and take no pointer.
class UiRaycaster {
public:
    static UiHit Raycast(Vec2 screen);
    // The opacity an object is drawn with: the product of the CanvasGroups above it.
    static float EffectiveAlpha(const SceneObject& object);
};

}  // namespace engine::ui
