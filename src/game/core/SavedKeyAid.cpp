/*
 * Sets or deletes one entry of the preference store from plain text. A key is classified first, by
 * its whole name and then by its ending, and the resulting kind decides how the text is checked
 * before it is stored. Numbers, flags, records and dates are parsed before any write, so a refused
 * value leaves the store as it was. Both entry points report through a string that is empty on
 * success and holds the reason otherwise.
 */
#include "game/core/SavedKeyAid.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/resources/Json.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/RecordDatabase.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SaveRecords.h"
#include "game/core/SavedKeys.h"

namespace game {
namespace {

// Built on the first call and shared by later ones. Names are matched whole here, so a new key
// without an object ID in front needs its own entry or it counts as unknown.
const std::map<std::string, SavedKeyKind>& GlobalKeys() {
    using K = DataManager::PlayerPrefKeys;
    static const std::map<std::string, SavedKeyKind> keys = {
        {K::VibrationKey, SavedKeyKind::Flag},
        {K::SoundKey, SavedKeyKind::Flag},
        {K::TutorialKey, SavedKeyKind::Flag},
        {DataManager::IsTutorialCompletedKey, SavedKeyKind::Flag},
        {K::CurrentLevelIndexKey, SavedKeyKind::Integer},
        {K::CurrencyKey, SavedKeyKind::Float},
        {K::EnergyCurrencyKey, SavedKeyKind::Integer},
        {K::LevelExpKey, SavedKeyKind::Float},
        {SavedKeys::OrderNo, SavedKeyKind::Integer},
        {SavedKeys::OrdersSave, SavedKeyKind::Record},
        {SavedKeys::QuestNo, SavedKeyKind::Integer},
        {SavedKeys::Review, SavedKeyKind::Flag},
        {SavedKeys::LastSavedDayNo, SavedKeyKind::Integer},
        {SavedKeys::LastSavedClockString, SavedKeyKind::Record},
        {SavedKeys::LastSavedDateTime, SavedKeyKind::DateTime},
    };
    return keys;
}

// No entry is the ending of another: "_FurnitureSave" ends in "eSave", not "_Save". So at most one
// suffix fits a key and the order is free; a suffix that ended in another one would have to stand
// before it.
const std::vector<std::pair<std::string, SavedKeyKind>>& Suffixes() {
    static const std::vector<std::pair<std::string, SavedKeyKind>> suffixes = {
        {SavedKeys::IsUnlockedSuffix, SavedKeyKind::Flag},
        {SavedKeys::SavedSellPriceMultiplierSuffix, SavedKeyKind::Float},
        {SavedKeys::FurnitureSaveSuffix, SavedKeyKind::Record},
        {SavedKeys::SavedPositionSuffix, SavedKeyKind::Record},
        {SavedKeys::SavedRotationValueSuffix, SavedKeyKind::Float},
        {SavedKeys::SaveSuffix, SavedKeyKind::Record},
    };
    return suffixes;
}

// The whole text must be the number: from_chars takes no leading space or plus sign, and the end
// test refuses leftovers. "12" passes; "", " 12", "+12", "12a" and a number too large for int
// fail.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Works like ParseInt, but from_chars also reads "inf" and "nan" as floats, so the finite test
// keeps them out of the store.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

// The returned words are set into the refusal sentence of WriteSavedKey, so they must read well
// after "is not a".
const char* SavedKeyKindName(SavedKeyKind kind) {
    switch (kind) {
        case SavedKeyKind::Unknown:
            return "unknown";
        case SavedKeyKind::Flag:
            return "flag";
        case SavedKeyKind::Integer:
            return "integer";
        case SavedKeyKind::Float:
            return "float";
        case SavedKeyKind::Text:
            return "text";
        case SavedKeyKind::Record:
            return "JSON record";
        case SavedKeyKind::DateTime:
            return "date and time";
    }
    return "unknown";
}

// Whole names win over suffixes. The key must be longer than the suffix, so "Shelf1_Save" is a
// record while a bare "_Save", with no ID in front, stays unknown.
SavedKeyKind KindOfSavedKey(const std::string& key) {
    const auto& globals = GlobalKeys();
    if (auto it = globals.find(key); it != globals.end()) return it->second;
    for (const auto& [suffix, kind] : Suffixes())
        if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            return kind;
    return SavedKeyKind::Unknown;
}

std::string WriteSavedKey(const std::string& key, const std::string& value) {
    const SavedKeyKind kind = KindOfSavedKey(key);
    // Prepared once for all kinds; cases with a special format append the accepted form to it.
    const std::string refusal = "\"" + value + "\" is not a " + SavedKeyKindName(kind) + " for " + key;
    using K = DataManager::PlayerPrefKeys;
    switch (kind) {
        case SavedKeyKind::Unknown:
            return "the game saves no key " + key;
        case SavedKeyKind::Flag: {
            bool flag = false;
            // Only these four spellings are taken, with case respected, so "True" is refused.
            if (value == "1" || value == "true")
                flag = true;
            else if (value != "0" && value != "false")
                return refusal + " (1, 0, true or false)";
            if (key == K::SoundKey) {
                DataManager::SetSound(flag);
                return {};
            }
            // An unlock goes through its record, so the scene follows it at once.
            for (ExpandData* record : RecordDatabase::Current().ExpandDatas())
                if (record && record->IsUnlockedKey() == key) {
                    // Returning here leaves the write to the record and skips the plain SetFlag
                    // below.
                    record->SetIsUnlocked(flag);
                    return {};
                }
            for (CustomerOrderData* record : RecordDatabase::Current().CustomerOrderDatas())
                if (record && record->IsUnlockedKey() == key) {
                    record->SetIsUnlocked(flag);
                    return {};
                }
            // Reached by the other flags, and by an unlock key that no record in the two lists
            // claims; that one is still written under its name.
            DataManager::SetFlag(key, flag);
            return {};
        }
        case SavedKeyKind::Integer: {
            int number = 0;
            if (!ParseInt(value, number)) return refusal;
            // Energy goes through its property setter; the other integers go straight to the
            // store.
            if (key == K::EnergyCurrencyKey)
                DataManager::SetEnergyCurrency(number);
            else
                engine::Prefs().SetInt(key, number);
            return {};
        }
        case SavedKeyKind::Float: {
            float number = 0;
            if (!ParseFloat(value, number)) return refusal;
            // Currency and level experience have setters of their own, while the per-object
            // floats, such as a sell price multiplier, are written directly.
            if (key == K::CurrencyKey)
                DataManager::SetCurrency(number);
            else if (key == K::LevelExpKey)
                DataManager::SetCurrentLevelExp(number);
            else
                engine::Prefs().SetFloat(key, number);
            return {};
        }
        case SavedKeyKind::Text:
            engine::Prefs().SetString(key, value);
            return {};
        case SavedKeyKind::Record: {
            // Checked against the record where the game has a reader for it, else as a JSON object.
            if (key == SavedKeys::LastSavedClockString) {
                // The tests run left to right, so the value is known to be an object holding both
                // fields before either is indexed. {"Hour":9,"Minute":30} passes; an hour of 9.5
                // or "9" is refused.
                const auto json = engine::ParseJson(value, key);
                if (!json || !json->is_object() || !json->contains("Hour") || !json->contains("Minute") ||
                    !(*json)["Hour"].is_number_integer() || !(*json)["Minute"].is_number_integer())
                    return refusal + " ({\"Hour\":H,\"Minute\":M})";
            } else {
                // Only the outer shape is tested: an array or a bare number is refused, but the
                // fields inside are not looked at.
                const auto json = engine::ParseJson(value, key);
                if (!json || !json->is_object()) return refusal;
            }
            // The text is stored as it was given, not rewritten from the parsed JSON.
            engine::Prefs().SetString(key, value);
            return {};
        }
        case SavedKeyKind::DateTime:
            // The parsed time serves only as a test; the store keeps the original text.
            if (!SaveDateTime::Parse(value)) return refusal + " (MM/dd/yyyy HH:mm:ss)";
            engine::Prefs().SetString(key, value);
            return {};
    }
    // Every case above returns, so this is reached only by a value outside the enum.
    return refusal;
}

// Calls the store alone, not the setters or records that WriteSavedKey uses. The result is empty
// for a known key whether or not it had a value.
std::string DeleteSavedKey(const std::string& key) {
    if (KindOfSavedKey(key) == SavedKeyKind::Unknown) return "the game saves no key " + key;
    engine::Prefs().DeleteKey(key);
    return {};
}

}  // namespace game
