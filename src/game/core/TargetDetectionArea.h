#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

enum class DetectionTypes { Box = 0, Sphere = 1 };

// One volume of a detection area, placed along the area object's own axes (its scale is ignored).
struct Detection {
    DetectionTypes Type = DetectionTypes::Box;
    engine::Vec3 OffsetByCenter{0.0f};
    engine::Vec3 HalfExtents{0.5f};  // boxes
    float Radius = 0.5f;             // spheres
};

// Tells whether any collider lies inside a set of boxes and spheres attached to an object; furniture
// placement asks it whether a spot is free.
class TargetDetectionArea : public engine::Component {
public:
    std::vector<std::string> ignoreTags;
    engine::LayerMask detectionLayer = engine::AllLayers;
    std::vector<Detection> detections;
    bool checkParents = false;  // kept for the authored data; not read
    std::vector<engine::Ref<engine::SceneObject>> ignoreObjects;

    // The distinct objects found, in detection order (the argument changes nothing).
    std::vector<engine::SceneObject*> GetTargetsInArea(bool includeUntargetableOnes = false) const;
    bool IsAnyTargetInArea() const;
    void AddIgnoreTag(const std::string& tag);
    // One log line with the names of what is found, each followed by a line break.
    void Log() const;

    // The world centre of a detection.
    engine::Vec3 CenterOf(const Detection& detection) const;
    // World half extents of the axis-aligned box around a rotated detection box.
    engine::Vec3 WorldHalfExtentsOf(const Detection& detection) const;
};

}  // namespace game
