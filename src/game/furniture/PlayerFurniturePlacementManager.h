#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace game {

class Furniture;

// Why a piece may not stand where it is; None where it may.
enum class PlacementProblem {
    None,
    Occupied,     // something is inside its placement area
    OutOfBounds,  // outside the building
    NoFloor,      // no walkable floor right under it (a counter top, a hole)
    StaffArea,    // a piece that seats guests, on the staff's floor (the kitchen) where guests never go
    OutOfReach,   // something solid between the player and the spot
};

// What the placement dump shows for a problem ("" for none).
const char* PlacementProblemName(PlacementProblem problem);

// Places one furniture piece at a time: the piece follows the placement point in front of the player,
// wears the see-through look (green where it may stand, red where it may not), turns in fixed steps,
// and stays only where its spot is free when the placement is confirmed.
class PlayerFurniturePlacementManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> placementPoint;
    float rotationValueIncreasePerStep = 90.0f;
    engine::Material inPlacementMaterial;
    // Frames between two tests of the spot while placing (the confirmation always tests at once).
    static constexpr int kFramesPerPlacementCheck = 6;
    static inline const engine::Color kFreeColor{0.0f, 1.0f, 0.0f, 0.4f};
    static inline const engine::Color kBlockedColor{1.0f, 0.0f, 0.0f, 0.4f};

    Furniture* AssignedFurniture() const { return _currentFurniture.Get(); }
    float CurrentRotationValue() const { return _currentRotationValue; }
    // The spot's state at the latest test (what the tint shows).
    bool IsLastCheckFree() const { return _lastCheckFree; }

    // A placed piece may be picked up again unless someone sits at it or left a tray on it.
    static bool CanPickUp(const Furniture& furniture);
    // Starts placing the piece: it takes the placement look and follows the placement point.
    void AssignFurniture(Furniture& furniture);
    // Confirms the placement when the spot is free now; true when the piece was placed.
    bool ReleaseCurrentFurniture();
    void IncreaseRotationValueStep();
    // The value one step on: wrapped into [0, 360).
    static float NextRotationValue(float value, float step);

    // Whether the piece may stand where it is now: nothing inside its placement area, on a floor of the
    // building inside the level's bounds (a guest floor for a piece that seats guests), and not cut off
    // from the player by a wall.
    bool IsPlacementFree(const Furniture& furniture) const;
    // The first reason it may not, or None.
    PlacementProblem PlacementProblemOf(const Furniture& furniture) const;
    // Whether customers sit at the piece, so it must stand where they walk.
    static bool SeatsGuests(const Furniture& furniture);

    void OnFirstFrame() override;
    void Update() override;

private:
    void FollowPlacementPoint(Furniture& furniture) const;
    engine::LayerMask ProbeMask() const;
    void Tint(Furniture& furniture, bool free);

    engine::Ref<Furniture> _currentFurniture;
    float _currentRotationValue = 0.0f;
    int _frameCounterForPlacementCheck = 0;
    bool _lastCheckFree = false;
    bool _wasPlacing = false;
};

}  // namespace game
