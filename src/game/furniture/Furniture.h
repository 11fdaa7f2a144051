#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class NavObstacle;
}  // namespace engine

namespace game {

class FurnitureData;

// A piece of furniture in the level. Its save identity comes from the level controller; where it
// stands and how it is turned are kept in the preference store.
class Furniture : public engine::Component {
public:
    FurnitureData* data = nullptr;
    engine::Vec3 defaultScale{1.0f};     // the size it grows to when it leaves its pack
    engine::Vec3 placementOffset{0.0f};  // added to the placement point while placing
    engine::Vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float currentRotationValue = 0.0f;  // degrees about rotationAxis
    // Switched off while the piece is being placed.
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::NavObstacle>> navObstacles;

    FurnitureData* Data() const { return data; }
    const engine::Vec3& DefaultScale() const { return defaultScale; }
    const engine::Vec3& PlacementOffset() const { return placementOffset; }
    const engine::Vec3& RotationAxis() const { return rotationAxis; }
    float CurrentRotationValue() const { return currentRotationValue; }
    void SetCurrentRotationValue(float value) { currentRotationValue = value; }
    const std::string& Id() const { return _id; }

    // Takes its identity, then its saved place and turn, if any.
    void Initialize(const std::string& id);

    // The stored world position; the current one when nothing (or nothing readable) is stored.
    engine::Vec3 SavedPosition() const;
    // Stores the current world position.
    void SaveCurrentPosition() const;
    float SavedRotationValue() const;
    void SetSavedRotationValue(float value) const;
    // Turns the piece to rotationAxis × currentRotationValue.
    void ApplyRotationValue();

    std::string SavedPositionKey() const;
    std::string SavedRotationValueKey() const;

private:
    std::string _id;
};

}  // namespace game
