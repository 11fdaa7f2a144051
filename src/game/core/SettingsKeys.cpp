/*
 * Reads and writes the machine's settings in the preference store. Each getter and setter looks up
 * the current engine first: without one, a read gives the default and a write does nothing. A
 * write stores the value before it raises OnSettingChanged, so a listener that reads the setting
 * again gets the new value. Number settings share one pair of helpers, which take the default and
 * the limits from the caller.
 */
#include "game/core/SettingsKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/InputBindings.h"

namespace game {
namespace {

// The engine may not exist yet or any more, so the pointer is tested before the store is reached
// through it.
float ReadClamped(const std::string& key, float fallback, float lo, float hi) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return fallback;
    return engine::ReadFloatPreference(engine::Prefs(*engine), key, fallback, lo, hi);
}

// Defaults are declared as 0 or 1, the form in which flags are stored, and become bool here.
bool ReadFlag(const std::string& key, int fallback) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return fallback == 1;
    return engine::ReadFlagPreference(engine::Prefs(*engine), key, fallback == 1);
}

void WriteFlag(const std::string& key, bool value) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::Prefs(*engine).SetInt(key, value ? 1 : 0);
    SettingsKeys::OnSettingChanged.Raise(key);
}

// The event is raised even when the value was replaced or equals the stored one. A field of view
// of 120 is stored as 100.
void WriteClamped(const std::string& key, float value, float fallback, float lo, float hi) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    // Must come before the clamp, which would let NaN through because its comparisons are all
    // false. Infinity also becomes the default, not the nearest limit: for the field of view it
    // stores 65.
    if (!std::isfinite(value)) {
        engine::Log::Warning("Setting " + key + " refused a value that is not a number; the default is kept");
        value = fallback;
    }
    engine::Prefs(*engine).SetFloat(key, std::clamp(value, lo, hi));
    SettingsKeys::OnSettingChanged.Raise(key);
}

}  // namespace

// The span points into a static array, so it stays valid after the return.
std::span<const std::string> SettingsKeys::MachinePreferenceKeys() {
    static const std::string keys[] = {MouseSensitivityKey, FieldOfViewKey, FullscreenKey,
                                       VolumeKey,           MusicOnKey,     GamepadLookSensitivityKey,
                                       GamepadInvertYKey,   UIScaleKey,     VSyncKey};
    return keys;
}

// Binding keys are not in the list, so InputBindings is asked once the list has no match.
bool SettingsKeys::IsMachinePreference(const std::string& key) {
    for (const std::string& k : MachinePreferenceKeys())
        if (k == key) return true;
    return InputBindings::IsBindingKey(key);
}

float SettingsKeys::MouseSensitivity() {
    return ReadClamped(MouseSensitivityKey, kDefaultMouseSensitivity, kMinMouseSensitivity,
                       kMaxMouseSensitivity);
}

float SettingsKeys::FieldOfView() {
    return ReadClamped(FieldOfViewKey, kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView);
}

// Without an engine this is false, which agrees with kDefaultFullscreen being 0; a changed default
// would need a change here too.
bool SettingsKeys::Fullscreen() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine &&
           engine::ReadFlagPreference(engine::Prefs(*engine), FullscreenKey, kDefaultFullscreen == 1);
}

// Only a stored 1 counts as on; any other integer reads as off. Without an engine it is true, in
// line with kDefaultMusicOn.
bool SettingsKeys::MusicOn() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return !engine || engine::Prefs(*engine).GetInt(MusicOnKey, kDefaultMusicOn) == 1;
}

// The limits are written out here and again in SetVolume, so the two must change together.
float SettingsKeys::Volume() {
    return ReadClamped(VolumeKey, kDefaultVolume, 0.0f, 1.0f);
}

void SettingsKeys::SetMouseSensitivity(float value) {
    WriteClamped(MouseSensitivityKey, value, kDefaultMouseSensitivity, kMinMouseSensitivity,
                 kMaxMouseSensitivity);
}

void SettingsKeys::SetFieldOfView(float value) {
    WriteClamped(FieldOfViewKey, value, kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView);
}

void SettingsKeys::SetFullscreen(bool value) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::Prefs(*engine).SetInt(FullscreenKey, value ? 1 : 0);
    OnSettingChanged.Raise(FullscreenKey);
}

void SettingsKeys::SetVolume(float value) {
    WriteClamped(VolumeKey, value, kDefaultVolume, 0.0f, 1.0f);
}

// Must store exactly 1 for on, since MusicOn compares with 1.
void SettingsKeys::SetMusicOn(bool value) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::Prefs(*engine).SetInt(MusicOnKey, value ? 1 : 0);
    OnSettingChanged.Raise(MusicOnKey);
}

float SettingsKeys::GamepadLookSensitivity() {
    return ReadClamped(GamepadLookSensitivityKey, kDefaultGamepadLookSensitivity, kMinGamepadLookSensitivity,
                       kMaxGamepadLookSensitivity);
}

bool SettingsKeys::GamepadInvertY() {
    return ReadFlag(GamepadInvertYKey, kDefaultGamepadInvertY);
}

float SettingsKeys::UIScale() {
    return ReadClamped(UIScaleKey, kDefaultUIScale, kMinUIScale, kMaxUIScale);
}

bool SettingsKeys::VSync() {
    return ReadFlag(VSyncKey, kDefaultVSync);
}

void SettingsKeys::SetGamepadLookSensitivity(float value) {
    WriteClamped(GamepadLookSensitivityKey, value, kDefaultGamepadLookSensitivity, kMinGamepadLookSensitivity,
                 kMaxGamepadLookSensitivity);
}

void SettingsKeys::SetGamepadInvertY(bool value) {
    WriteFlag(GamepadInvertYKey, value);
}

// Uses the same limits as UIScale, so a request for 2 is stored as 1.5.
void SettingsKeys::SetUIScale(float value) {
    WriteClamped(UIScaleKey, value, kDefaultUIScale, kMinUIScale, kMaxUIScale);
}

void SettingsKeys::SetVSync(bool value) {
    WriteFlag(VSyncKey, value);
}

}  // namespace game
