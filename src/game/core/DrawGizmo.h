#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// An authoring marker that shows a shape in the editor; in the running game it switches itself off.
class DrawGizmo : public engine::Component {
public:
    enum class GizmoType { Sphere = 0, Cube = 1, Capsule = 2, Cylinder = 3 };

    engine::Color color{1.0f, 0.0f, 1.0f, 1.0f};
    GizmoType type = GizmoType::Sphere;
    bool useScale = false;
    float radius = 1.0f;

    void OnEnable() override { SetEnabled(false); }
};

}  // namespace game
