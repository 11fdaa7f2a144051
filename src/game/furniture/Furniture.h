#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
class MeshRenderer;
class NavObstacle;
}  // namespace engine

namespace game {

class FurnitureData;
class TargetDetectionArea;

// A renderer of a piece and its own material, kept while the piece wears the placement look.
struct RenderMaterialStruct {
    engine::Ref<engine::MeshRenderer> Renderer;
    std::vector<engine::Material> Materials;
};

// A piece of furniture in the level. Its save identity comes from the level controller; where it
// stands and how it is turned are kept in the preference store.
class Furniture : public engine::Component {
public:
    FurnitureData* data = nullptr;
    engine::Vec3 defaultScale{1.0f};     // the size it grows to when it leaves its pack
    engine::Vec3 placementOffset{0.0f};  // added to the placement point while placing
    engine::Vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    engine::Ref<TargetDetectionArea> placementDetectionArea;  // must be free for a placement
    float currentRotationValue = 0.0f;                        // degrees about rotationAxis
    // Switched off while the piece is being placed.
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::NavObstacle>> navObstacles;
    // Set for pieces the player added: with no usable saved place they wait at the level's fallback
    // point instead of wherever they were created.
    bool isAddedToLevel = false;

    FurnitureData* Data() const { return data; }
    const engine::Vec3& DefaultScale() const { return defaultScale; }
    const engine::Vec3& PlacementOffset() const { return placementOffset; }
    const engine::Vec3& RotationAxis() const { return rotationAxis; }
    TargetDetectionArea* PlacementDetectionArea() const;
    float CurrentRotationValue() const { return currentRotationValue; }
    void SetCurrentRotationValue(float value) { currentRotationValue = value; }
    const std::string& Id() const { return _id; }
    bool IsInPlacement() const { return _isInPlacement; }

    // Takes its identity, then its saved place and turn, if any.
    void Initialize(const std::string& id);
    // An added piece with no usable saved place: it was put at the level's fallback point.
    bool WaitsAtFallback() const { return _waitsAtFallback; }
    // Moves a piece waiting at the fallback point to the nearest spot around it where it stands free
    // of everything else, on the floor, inside the bounds and in the same room; stays put when the
    // point itself is free or no such spot is near.
    void StandClearOfOthers();

    // Wears the see-through placement look and stops blocking anyone while it moves.
    void Assigned(const engine::Material& inPlacementMaterial);
    // Gives the placement look a new colour (the validity tint).
    void TintPlacement(const engine::Color& color);
    // Takes its own looks back, blocks again and stores where it stands.
    void Released();

    // Switches the listed colliders and navigation obstacles on or off.
    void SetBlocking(bool on);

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
    // The stored position when it is readable and inside the level's placement bounds.
    std::optional<engine::Vec3> UsableSavedPosition() const;
    // Whether the piece, moved to `position`, stands free there and is reached from `from` in a
    // straight line across the floor.
    bool StandsClearAt(const engine::Vec3& position, const engine::Vec3& from);
    // Moves it to the first spot around `origin`, nearest first, where it stands clear.
    bool FindClearSpotAround(const engine::Vec3& origin);

    std::string _id;
    std::vector<RenderMaterialStruct> _renderMaterialStructs;
    bool _renderersRecorded = false;
    bool _isInPlacement = false;
    bool _waitsAtFallback = false;
    bool _spreadDone = false;
};

}  // namespace game
