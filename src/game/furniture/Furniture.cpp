#include "game/furniture/Furniture.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"

namespace game {

std::string Furniture::SavedPositionKey() const {
    return _id + SavedKeys::SavedPositionSuffix;
}

std::string Furniture::SavedRotationValueKey() const {
    return _id + SavedKeys::SavedRotationValueSuffix;
}

void Furniture::Initialize(const std::string& id) {
    _id = id;
    GetTransform().SetPosition(SavedPosition());
    currentRotationValue = SavedRotationValue();
    ApplyRotationValue();
}

engine::Vec3 Furniture::SavedPosition() const {
    const engine::Vec3 current = GetTransform().Position();
    const std::string text =
        engine::ReadTextPreference(engine::Prefs(), SavedPositionKey(), "", engine::kMaxPreferenceTextBytes);
    if (auto saved = ParseVector(text, SavedPositionKey())) return *saved;
    return current;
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

}  // namespace game
