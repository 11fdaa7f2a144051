/*
 * Carries one piece of furniture at the placement point, tints it by whether it may stand there,
 * and sets it down on request. AssignFurniture takes the piece and opens the panel; Update then
 * moves it each frame and repeats the validity check every few frames. The turn is held here while
 * placing and is written to the piece on release. ReleaseCurrentFurniture checks the spot afresh,
 * and a refusal leaves the piece in hand. The tint and the release share PlacementProblemOf, so
 * both follow the same rules.
 */
#include "game/furniture/PlayerFurniturePlacementManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/TargetDetectionArea.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePlacementBounds.h"
#include "game/furniture/FurniturePlacementUIManager.h"
#include "game/restaurant/Table.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

FurniturePlacementUIManager* PlacementPanel() {
    UIManager* ui = UIManager::ExistingInstance();
    return ui ? ui->PlacementUIManager.Get() : nullptr;
}

// Where the line from the player to the piece is drawn, above the floor.
constexpr float kReachFromHeight = 1.0f;
constexpr float kReachToHeight = 0.5f;

}  // namespace

engine::LayerMask PlayerFurniturePlacementManager::ProbeMask() const {
    // The player's own capsule is no floor and no wall; a player on the default layer keeps it.
    const int layer = Owner().Layer();
    // A player on layer 8 gets a mask without bit 8. Layer 0 is left in, since clearing it would
    // hide everything else on that layer from the rays.
    return layer > 0 ? engine::DefaultRaycastLayers & ~(1u << layer) : engine::DefaultRaycastLayers;
}

float PlayerFurniturePlacementManager::NextRotationValue(float value, float step) {
    float next = value + step;
    if (!std::isfinite(next)) return 0.0f;
    // Wraps in both directions: 350 + 45 = 395 becomes 35, and -90 becomes 270. A tiny negative
    // sum can round to 360 itself, so the range is 0 to 360 with both ends possible.
    next -= 360.0f * std::floor(next / 360.0f);
    if (next < 0.0f) next = 0.0f;
    if (next > 360.0f) next = 360.0f;
    return next;
}

// One taken seat at any table within the piece refuses the pick-up; a piece without tables passes.
bool PlayerFurniturePlacementManager::CanPickUp(const Furniture& furniture) {
    for (const Table* table : furniture.Owner().FindAllInChildren<Table>(true))
        for (const auto& seat : table->AssignedCharacters())
            if (seat) {
                engine::Log::Info(furniture.Owner().Name() + " is in use and stays where it is", "Furniture");
                return false;
            }
    return true;
}

void PlayerFurniturePlacementManager::OnFirstFrame() {
    if (FurniturePlacementUIManager* panel = PlacementPanel()) panel->Initialize(this);
}

void PlayerFurniturePlacementManager::AssignFurniture(Furniture& furniture) {
    _currentFurniture = &furniture;
    _currentRotationValue = furniture.CurrentRotationValue();
    // Zero makes the next Update check the spot straight away instead of waiting out a cycle left
    // from the previous piece.
    _frameCounterForPlacementCheck = 0;
    _wasPlacing = true;
    // This comes before the first follow because it switches off the piece's listed colliders,
    // which the downward ray could otherwise take for the floor.
    furniture.Assigned(inPlacementMaterial);
    // At the placement point at once, so no frame shows it where it was.
    FollowPlacementPoint(furniture);
    if (FurniturePlacementUIManager* panel = PlacementPanel()) panel->Show();
}

void PlayerFurniturePlacementManager::IncreaseRotationValueStep() {
    _currentRotationValue = NextRotationValue(_currentRotationValue, rotationValueIncreasePerStep);
}

void PlayerFurniturePlacementManager::FollowPlacementPoint(Furniture& furniture) const {
    const engine::SceneObject* point = placementPoint.Get();
    engine::Transform& t = furniture.GetTransform();
    if (point) {
        engine::Vec3 position = point->GetTransform().Position() + furniture.PlacementOffset();
        // The piece stands on the floor under the point, whatever the player's feet are doing (a jump).
        if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) {
            engine::RaycastHit hit;
            const engine::LayerMask mask = ProbeMask();
            // A walkable hit replaces the point's height: floor at 0 with an offset of 0.1 puts
            // the piece at 0.1. With no hit, or one that is not walkable, the point's own height
            // plus the offset stays, and the placement check judges the result.
            if (physics->Raycast(
                    position + engine::Vec3(0, FurniturePlacementBounds::kFloorProbeAbove, 0),
                    engine::Vec3(0, -1, 0), hit,
                    FurniturePlacementBounds::kFloorProbeAbove + FurniturePlacementBounds::kFloorProbeBelow,
                    mask) &&
                hit.collider && hit.collider->navigation == engine::NavigationRole::Walkable)
                position.y = hit.point.y + furniture.PlacementOffset().y;
        }
        t.SetPosition(position);
    }
    t.SetEulerAngles(furniture.RotationAxis() * _currentRotationValue);
}

const char* PlacementProblemName(PlacementProblem problem) {
    switch (problem) {
        case PlacementProblem::None:
            return "";
        case PlacementProblem::Occupied:
            return "occupied";
        case PlacementProblem::OutOfBounds:
            return "outside the building";
        case PlacementProblem::NoFloor:
            return "no floor";
        case PlacementProblem::StaffArea:
            return "staff area";
        case PlacementProblem::OutOfReach:
            return "out of reach";
    }
    // Reached by a value outside the listed enumerators; leaving out a default case lets a
    // compiler point at an enumerator added later without a name.
    return "";
}

bool PlayerFurniturePlacementManager::SeatsGuests(const Furniture& furniture) {
    return !furniture.Owner().FindAllInChildren<Table>(true).empty();
}

bool PlayerFurniturePlacementManager::IsPlacementFree(const Furniture& furniture) const {
    return PlacementProblemOf(furniture) == PlacementProblem::None;
}

// Returns the first problem found, so the order sets which reason is reported: a spot both
// occupied and out of bounds counts as occupied. The later steps also build on the earlier ones,
// as the guest area is read from the floor already found.
PlacementProblem PlayerFurniturePlacementManager::PlacementProblemOf(const Furniture& furniture) const {
    if (const TargetDetectionArea* area = furniture.PlacementDetectionArea();
        area && area->IsAnyTargetInArea())
        return PlacementProblem::Occupied;
    const engine::Vec3 position = furniture.GetTransform().Position();
    const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current();
    if (bounds && !bounds->Contains(position)) return PlacementProblem::OutOfBounds;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    // Without a physics world, the floor, guest area and reach tests are all skipped and the spot
    // counts as free.
    if (!physics) return PlacementProblem::None;
    const engine::LayerMask mask = ProbeMask();
    // Takes off the height offset that FollowPlacementPoint added, since FindFloor compares the
    // floor with the piece's base: a position at 0.1 with an offset of 0.1 gives a base at 0.
    const engine::Vec3 base = position - engine::Vec3(0, furniture.PlacementOffset().y, 0);
    engine::RaycastHit floor;
    if (!FurniturePlacementBounds::FindFloor(base, mask, floor)) return PlacementProblem::NoFloor;
    // Customers never walk the kitchen: a table there, or one whose seats are stepped into from the
    // kitchen side (across its door), would wait for guests who cannot reach it.
    if (bounds && SeatsGuests(furniture)) {
        if (!bounds->IsGuestArea(floor.collider->navigationArea)) return PlacementProblem::StaffArea;
        for (const Table* table : furniture.Owner().FindAllInChildren<Table>(true))
            for (const auto& point : table->interactPoints) {
                const engine::SceneObject* stand = point.Get();
                if (!stand) continue;
                engine::RaycastHit under;
                // The interact point serves as the base here, so it must itself lie within the
                // floor tolerance of walkable floor; one such point failing rejects the whole
                // piece.
                if (!FurniturePlacementBounds::FindFloor(stand->GetTransform().Position(), mask, under))
                    return PlacementProblem::NoFloor;
                if (!bounds->IsGuestArea(under.collider->navigationArea)) return PlacementProblem::StaffArea;
            }
    }
    // Within reach: nothing solid between the player and the spot (a piece pushed through a wall).
    const engine::Vec3 from = GetTransform().Position() + engine::Vec3(0, kReachFromHeight, 0);
    const engine::Vec3 to = base + engine::Vec3(0, kReachToHeight, 0);
    const engine::Vec3 line = to - from;
    const float length = glm::length(line);
    engine::RaycastHit wall;
    // The length check guards the division that makes the direction a unit vector; when both ends
    // practically coincide, the spot counts as within reach.
    if (length > 1e-3f && physics->Raycast(from, line / length, wall, length, mask))
        return PlacementProblem::OutOfReach;
    return PlacementProblem::None;
}

void PlayerFurniturePlacementManager::Tint(Furniture& furniture, bool free) {
    _lastCheckFree = free;
    // The colour is kept in the shared material as well, so the next piece assigned starts with
    // the last tint until its first check.
    inPlacementMaterial.color = free ? kFreeColor : kBlockedColor;
    furniture.TintPlacement(inPlacementMaterial.color);
}

bool PlayerFurniturePlacementManager::ReleaseCurrentFurniture() {
    Furniture* furniture = _currentFurniture.Get();
    if (!furniture) return false;
    // Position and turn are brought up to date before the check, so the pose that is tested is the
    // one that gets stored.
    FollowPlacementPoint(*furniture);
    // The state now, not the tint of a few frames ago.
    const bool free = IsPlacementFree(*furniture);
    Tint(*furniture, free);
    if (!free) return false;
    // This must precede Released, which saves the piece's own rotation value; the other way round,
    // the turn from before the placement would be stored.
    furniture->SetCurrentRotationValue(_currentRotationValue);
    furniture->Released();
    _currentFurniture.Reset();
    // Cleared along with the reference, so that Update does not take the finished placement for a
    // piece that disappeared.
    _wasPlacing = false;
    if (FurniturePlacementUIManager* panel = PlacementPanel()) panel->Hide();
    return true;
}

void PlayerFurniturePlacementManager::Update() {
    Furniture* furniture = _currentFurniture.Get();
    if (!furniture) {
        _frameCounterForPlacementCheck = 0;
        if (_wasPlacing) {
            // The piece went away mid-placement: nothing is placed any more.
            _wasPlacing = false;
            if (FurniturePlacementUIManager* panel = PlacementPanel()) panel->Hide();
        }
        return;
    }
    FollowPlacementPoint(*furniture);
    // The piece moves every frame, but the overlap and ray tests run only when the counter is 0,
    // so the tint may lag a few frames behind.
    if (_frameCounterForPlacementCheck == 0) Tint(*furniture, IsPlacementFree(*furniture));
    _frameCounterForPlacementCheck = (_frameCounterForPlacementCheck + 1) % kFramesPerPlacementCheck;
}

}  // namespace game
