/*
 * Typed access to the preference store. Getters supply a default and, for numbers, clamp the
 * stored value into its range; setters write first and raise the event afterwards, so a listener
 * that reads back gets the stored state. Flags share one pair of helpers, and the float setters
 * first pass a finiteness check.
 */
#include "game/core/DataManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/SettingsKeys.h"

namespace game {

bool DataManager::GetFlag(const std::string& key, bool defaultValue) {
    return engine::ReadFlagPreference(engine::Prefs(), key, defaultValue);
}

void DataManager::SetFlag(const std::string& key, bool value) {
    engine::Prefs().SetInt(key, value ? 1 : 0);
}

bool DataManager::Vibration() {
    return GetFlag(PlayerPrefKeys::VibrationKey, true);
}
// No event announces this write; GameManager::Init reads the setting once to switch haptics on or
// off.
void DataManager::SetVibration(bool value) {
    SetFlag(PlayerPrefKeys::VibrationKey, value);
}

bool DataManager::Sound() {
    return GetFlag(PlayerPrefKeys::SoundKey, true);
}
void DataManager::SetSound(bool value) {
    SetFlag(PlayerPrefKeys::SoundKey, value);
    OnSoundStateChanged.Raise(value);
}

bool DataManager::Music() {
    return GetFlag(PlayerPrefKeys::MusicKey, true);
}
// Writes the same key as SetSound, so SetMusic(false) also makes Sound() false; raising the shared
// event keeps listeners of either setting in step.
void DataManager::SetMusic(bool value) {
    SetFlag(PlayerPrefKeys::MusicKey, value);
    OnSoundStateChanged.Raise(value);
}

bool DataManager::IsTutorial() {
    return GetFlag(PlayerPrefKeys::TutorialKey, true);
}
void DataManager::SetIsTutorial(bool value) {
    SetFlag(PlayerPrefKeys::TutorialKey, value);
}

bool DataManager::IsTutorialCompleted() {
    return GetFlag(IsTutorialCompletedKey, false);
}
void DataManager::SetIsTutorialCompleted(bool value) {
    SetFlag(IsTutorialCompletedKey, value);
}

// The two zeros are the default for a missing key and the lower bound.
int DataManager::CurrentLevelIndex() {
    return engine::ReadIntPreference(engine::Prefs(), PlayerPrefKeys::CurrentLevelIndexKey, 0, 0,
                                     kMaxLevelIndex);
}
// The range is applied on reading, not here: finishing level index 9999 writes 10000, which reads
// back as 9999.
void DataManager::SetCurrentLevelIndex(int value) {
    engine::Prefs().SetInt(PlayerPrefKeys::CurrentLevelIndexKey, value);
}

// A store without the key gives the starting money, kDefaultCurrency, rather than 0.
float DataManager::Currency() {
    return engine::ReadFloatPreference(engine::Prefs(), PlayerPrefKeys::CurrencyKey, kDefaultCurrency, 0.0f,
                                       kMaxCurrency);
}
namespace {

// A sum gone wrong must not be saved: NaN money would stay for good.
bool Finite(const std::string& key, float value) {
    // Rejects infinities as well as NaN; the key goes into the log so the failing sum can be
    // traced.
    if (std::isfinite(value)) return true;
    engine::Log::Error("Refused to save " + key + " as a value that is not a finite number; it keeps " +
                       "its saved value");
    return false;
}

}  // namespace

void DataManager::SetCurrency(float value) {
    // A refused value also skips the event, so listeners are never handed a number that wasn't
    // stored. Finite values pass unclamped: -5 is written and raised as -5, while Currency() then
    // returns 0.
    if (!Finite(PlayerPrefKeys::CurrencyKey, value)) return;
    engine::Prefs().SetFloat(PlayerPrefKeys::CurrencyKey, value);
    OnCurrencyUpdated.Raise(value);
}

int DataManager::EnergyCurrency() {
    return engine::ReadIntPreference(engine::Prefs(), PlayerPrefKeys::EnergyCurrencyKey, 0, 0,
                                     kMaxEnergyCurrency);
}
void DataManager::SetEnergyCurrency(int value) {
    engine::Prefs().SetInt(PlayerPrefKeys::EnergyCurrencyKey, value);
    OnEnergyCurrencyUpdated.Raise(value);
}

float DataManager::CurrentLevelExp() {
    return engine::ReadFloatPreference(engine::Prefs(), PlayerPrefKeys::LevelExpKey, 0.0f, 0.0f,
                                       kMaxLevelExp);
}
void DataManager::SetCurrentLevelExp(float value) {
    // Same guard as for currency: on refusal neither the store nor the listeners see the value.
    if (!Finite(PlayerPrefKeys::LevelExpKey, value)) return;
    engine::Prefs().SetFloat(PlayerPrefKeys::LevelExpKey, value);
    OnCurrentLevelExpUpdated.Raise(value);
}

// Takes the player's settings too; DeleteProgress is the one that spares them.
void DataManager::DeleteAll() {
    engine::Prefs().DeleteAll();
}

// Works by exclusion: a newly added key counts as progress and is deleted unless SettingsKeys
// recognises it as a machine preference.
void DataManager::DeleteProgress() {
    engine::PreferenceStore& prefs = engine::Prefs();
    for (const std::string& key : prefs.Keys())
        if (!SettingsKeys::IsMachinePreference(key)) prefs.DeleteKey(key);
}

void DataManager::Save() {
    engine::Prefs().Flush();
}

}  // namespace game
