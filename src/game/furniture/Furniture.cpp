#include "game/furniture/Furniture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FurnitureData.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"
#include "game/core/TargetDetectionArea.h"
#include "game/furniture/FurniturePlacementBounds.h"

namespace game {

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
    // Several pieces of one kind stand in a level; the id tells them apart by name too.
    Owner().SetName((data && !data->Prefab.empty() ? data->Prefab : Owner().Name()) + " " + id);
    if (auto saved = UsableSavedPosition()) {
        GetTransform().SetPosition(*saved);
    } else if (isAddedToLevel) {
        // Where it was created is no place of the level (the level's origin, a pack): it waits where
        // deliveries arrive, so the player finds it again.
        if (const FurniturePlacementBounds* bounds = FurniturePlacementBounds::Current())
            GetTransform().SetPosition(bounds->FallbackPosition());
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
    for (RenderMaterialStruct& entry : _renderMaterialStructs)
        if (engine::MeshRenderer* renderer = entry.Renderer.Get(); renderer && !entry.Materials.empty())
            renderer->material = entry.Materials.front();
    SetBlocking(true);
    SaveCurrentPosition();
    SetSavedRotationValue(currentRotationValue);
}

}  // namespace game
