#include "game/furniture/Furniture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FurnitureData.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"
#include "game/core/TargetDetectionArea.h"
#include "game/furniture/FurniturePlacementBounds.h"

namespace game {
namespace {

// Between two tried spots: the piece's own width and this much room.
constexpr float kSpreadGap = 0.2f;
// Rings of spots tried around the fallback point before the piece is left where it is.
constexpr int kSpreadRings = 6;
// The height of the line from the fallback point to a tried spot: over the floor, under a counter top.
constexpr float kSpreadLineHeight = 0.5f;

// The piece the object belongs to, or null.
const Furniture* PieceOf(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (const Furniture* piece = t->Owner().Get<Furniture>()) return piece;
    return nullptr;
}

// Whether two areas' boxes meet (spheres taken as the boxes around them).
bool AreasOverlap(const TargetDetectionArea& a, const TargetDetectionArea& b) {
    auto halfOf = [](const TargetDetectionArea& area, const Detection& d) {
        return d.Type == DetectionTypes::Sphere ? engine::Vec3(d.Radius) : area.WorldHalfExtentsOf(d);
    };
    for (const Detection& da : a.detections)
        for (const Detection& db : b.detections) {
            const engine::Vec3 apart =
                glm::abs(a.CenterOf(da) - b.CenterOf(db)) - halfOf(a, da) - halfOf(b, db);
            if (apart.x < 0.0f && apart.y < 0.0f && apart.z < 0.0f) return true;
        }
    return false;
}

}  // namespace

std::string Furniture::SavedPositionKey() const {
    return _id + SavedKeys::SavedPositionSuffix;
}

std::string Furniture::SavedRotationValueKey() const {
    return _id + SavedKeys::SavedRotationValueSuffix;
}

TargetDetectionArea* Furniture::PlacementDetectionArea() const {
    return placementDetectionArea.Get();
}

void Furniture::Initialize(const std::string& id) {
    _id = id;
    _waitsAtFallback = false;
    _spreadDone = false;
    // Several pieces of one kind stand in a level; the id tells them apart by name too.
    Owner().SetName((data && !data->Prefab.empty() ? data->Prefab : Owner().Name()) + " " + id);
    if (auto saved = UsableSavedPosition()) {
        GetTransform().SetPosition(*saved);
    } else if (isAddedToLevel) {
        // Where it was created is no place of the level (the level's origin, a pack): it waits where
        // deliveries arrive, so the player finds it again.
        if (const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current()) {
            GetTransform().SetPosition(bounds->FallbackPosition());
            _waitsAtFallback = true;
        }
    }
    currentRotationValue = SavedRotationValue();
    ApplyRotationValue();
}

std::optional<engine::Vec3> Furniture::UsableSavedPosition() const {
    const std::string key = SavedPositionKey();
    const std::string text =
        engine::ReadTextPreference(engine::Prefs(), key, "", engine::kMaxPreferenceTextBytes);
    if (text.empty()) return std::nullopt;
    auto saved = ParseVector(text, key);  // logs what it cannot read
    if (!saved) {
        engine::Log::Warning(key + " is not usable; " + Owner().Name() +
                                 (isAddedToLevel ? " waits at the delivery point" : " keeps its own place"),
                             Name());
        return std::nullopt;
    }
    const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current();
    if (bounds && !bounds->Contains(*saved)) {
        engine::Log::Warning(key + " lies outside the level's placement bounds; " + Owner().Name() +
                                 (isAddedToLevel ? " waits at the delivery point" : " keeps its own place"),
                             Name());
        return std::nullopt;
    }
    return saved;
}

bool Furniture::StandsClearAt(const engine::Vec3& position, const engine::Vec3& from) {
    GetTransform().SetPosition(position);
    if (const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current();
        bounds && !bounds->Contains(position))
        return false;
    const engine::Vec3 base = position - engine::Vec3(0, placementOffset.y, 0);
    engine::RaycastHit floor;
    // Other pieces are over the floor, not on it: the overlap below tells whether they are in the way.
    if (!FurniturePlacementBounds::FindFloor(
            base, engine::DefaultRaycastLayers, floor,
            [](const engine::Collider& c) { return PieceOf(c.Owner()) != nullptr; }))
        return false;
    if (const TargetDetectionArea* area = PlacementDetectionArea()) {
        // Pieces still to be spread give way: they move after this one.
        auto counts = [this](const Furniture* piece) {
            return piece != this && !(piece && piece->_waitsAtFallback && !piece->_spreadDone);
        };
        for (const engine::SceneObject* found : area->GetTargetsInArea())
            if (const Furniture* piece = PieceOf(*found); !piece || counts(piece)) return false;
        // Pieces created on this frame are not in the physics world yet: their areas tell where they are.
        for (const Furniture* other : engine::FindAll<Furniture>())
            if (counts(other) && other->PlacementDetectionArea() &&
                AreasOverlap(*area, *other->PlacementDetectionArea()))
                return false;
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return true;
    // The same room as the fallback point: no wall between them (other pieces may be, they move).
    const engine::Vec3 a = from + engine::Vec3(0, kSpreadLineHeight, 0);
    const engine::Vec3 line = base + engine::Vec3(0, kSpreadLineHeight, 0) - a;
    const float length = glm::length(line);
    if (length < 1e-3f) return true;
    for (const engine::RaycastHit& hit : physics->RaycastAll(
             a, line / length, length, engine::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore))
        if (hit.collider && !PieceOf(hit.collider->Owner())) return false;
    return true;
}

void Furniture::StandClearOfOthers() {
    if (!_waitsAtFallback) return;
    const engine::Vec3 origin = GetTransform().Position();
    // Its own colliders are no floor and no obstacle to itself while spots are tried.
    SetBlocking(false);
    const bool found = FindClearSpotAround(origin);
    SetBlocking(true);
    _spreadDone = true;
    if (found) return;
    GetTransform().SetPosition(origin);
    engine::Log::Warning("No free spot near the delivery point for " + Owner().Name() + "; it waits on it",
                         Name());
}

bool Furniture::FindClearSpotAround(const engine::Vec3& origin) {
    if (StandsClearAt(origin, origin)) return true;
    engine::Vec3 half{0.5f};
    if (const TargetDetectionArea* area = PlacementDetectionArea(); area && !area->detections.empty()) {
        half = engine::Vec3(0.0f);
        for (const Detection& d : area->detections)
            half = glm::max(half, d.Type == DetectionTypes::Sphere ? engine::Vec3(d.Radius)
                                                                   : area->WorldHalfExtentsOf(d));
    }
    const float step = 2.0f * std::max(half.x, half.z) + kSpreadGap;
    for (int ring = 1; ring <= kSpreadRings; ++ring) {
        // The ring's grid spots, nearest first; ties in a fixed turn so every start spreads alike.
        std::vector<engine::Vec3> spots;
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j)
                if (std::max(std::abs(i), std::abs(j)) == ring)
                    spots.emplace_back(static_cast<float>(i) * step, 0.0f, static_cast<float>(j) * step);
        std::stable_sort(spots.begin(), spots.end(), [](const engine::Vec3& a, const engine::Vec3& b) {
            const float da = a.x * a.x + a.z * a.z, db = b.x * b.x + b.z * b.z;
            if (da != db) return da < db;
            return std::atan2(a.z, a.x) < std::atan2(b.z, b.x);
        });
        for (const engine::Vec3& offset : spots)
            if (StandsClearAt(origin + offset, origin)) {
                engine::Log::Info(Owner().Name() + " waits beside the delivery point, clear of what is there",
                                  Name());
                return true;
            }
    }
    return false;
}

engine::Vec3 Furniture::SavedPosition() const {
    if (auto saved = UsableSavedPosition()) return *saved;
    return GetTransform().Position();
}

void Furniture::SaveCurrentPosition() const {
    engine::Prefs().SetString(SavedPositionKey(), ToSaveText(GetTransform().Position()));
}

float Furniture::SavedRotationValue() const {
    // Degrees about one axis: a turn or two either way is all placement ever stores.
    return engine::ReadFloatPreference(engine::Prefs(), SavedRotationValueKey(), currentRotationValue,
                                       -720.0f, 720.0f);
}

void Furniture::SetSavedRotationValue(float value) const {
    engine::Prefs().SetFloat(SavedRotationValueKey(), value);
}

void Furniture::ApplyRotationValue() {
    GetTransform().SetEulerAngles(rotationAxis * currentRotationValue);
}

void Furniture::SetBlocking(bool on) {
    for (const auto& ref : colliders)
        if (engine::Collider* collider = ref.Get()) collider->SetEnabled(on);
    for (const auto& ref : navObstacles)
        if (engine::NavObstacle* obstacle = ref.Get()) obstacle->SetEnabled(on);
}

void Furniture::Assigned(const engine::Material& inPlacementMaterial) {
    if (!_renderersRecorded) {
        _renderersRecorded = true;
        for (engine::MeshRenderer* renderer : Owner().FindAllInChildren<engine::MeshRenderer>(true))
            _renderMaterialStructs.push_back({renderer, {renderer->material}});
    }
    _isInPlacement = true;
    for (RenderMaterialStruct& entry : _renderMaterialStructs)
        if (engine::MeshRenderer* renderer = entry.Renderer.Get()) renderer->material = inPlacementMaterial;
    SetBlocking(false);
}

void Furniture::TintPlacement(const engine::Color& color) {
    if (!_isInPlacement) return;
    for (RenderMaterialStruct& entry : _renderMaterialStructs)
        if (engine::MeshRenderer* renderer = entry.Renderer.Get()) {
            renderer->material.color = color;
        }
}

void Furniture::Released() {
    _isInPlacement = false;
    _waitsAtFallback = false;
    for (RenderMaterialStruct& entry : _renderMaterialStructs)
        if (engine::MeshRenderer* renderer = entry.Renderer.Get(); renderer && !entry.Materials.empty())
            renderer->material = entry.Materials.front();
    SetBlocking(true);
    SaveCurrentPosition();
    SetSavedRotationValue(currentRotationValue);
}

}  // namespace game
