// The preference value readers: whatever a damaged store holds under the keys the game reads, every
// value comes back finite and within its documented range, and the header's formatters take it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/FloatExtensions.h"
#include "game/core/IntegerExtensions.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "game/core/SettingsKeys.h"

namespace {

using game::DataManager;

// Built on the first call and kept for the whole run, so the references handed out stay valid. An
// input's key byte is taken modulo the list's length, 13 here: byte 15 picks index 2. Adding or
// moving a key changes which key an existing input reaches.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = {
        DataManager::PlayerPrefKeys::VibrationKey, DataManager::PlayerPrefKeys::SoundKey,
        DataManager::PlayerPrefKeys::TutorialKey,  DataManager::PlayerPrefKeys::CurrentLevelIndexKey,
        DataManager::PlayerPrefKeys::CurrencyKey,  DataManager::PlayerPrefKeys::EnergyCurrencyKey,
        DataManager::PlayerPrefKeys::LevelExpKey,  DataManager::IsTutorialCompletedKey,
        game::SettingsKeys::MouseSensitivityKey,   game::SettingsKeys::FieldOfViewKey,
        game::SettingsKeys::FullscreenKey,         game::SettingsKeys::VolumeKey,
        game::SavedKeys::LastSavedDateTime,
    };
    return keys;
}

engine::Engine& TheEngine() {
    // One engine is built on first use and serves all later inputs too, so whatever an input
    // leaves in its preference store is still there for the next. The log is silenced before the
    // engine is constructed.
    static std::unique_ptr<engine::Engine> engine = [] {
        fuzz::QuietLog();
        return std::make_unique<engine::Engine>();
    }();
    return *engine;
}

}  // namespace

// Input: records of [key index][kind][4 bytes, or a length byte and that many bytes of text].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = TheEngine();
    engine::PreferenceStore& prefs = engine::Prefs(engine);
    // The store outlives a single input. Without this reset, values from an earlier input would
    // mix into this one, and a failure could not be repeated from its own bytes.
    prefs.DeleteAll();
    engine::ResetPreferenceWarnings();
    std::size_t at = 0;
    // A record needs at least its key and kind bytes; a single byte left at the end is ignored.
    while (at + 2 <= size) {
        const std::string& key = Keys()[data[at] % Keys().size()];
        const int kind = data[at + 1] % 3;
        at += 2;
        if (kind == 2) {
            // The kind byte may have been the last one. Going on would read past the input, and
            // size - at - 1 would wrap to a huge number.
            if (at >= size) break;
            // The length byte is cut to what follows it. With size 10 and at 5, a length byte of
            // 200 becomes 4, bytes 6 to 9 are stored and at moves to 10.
            const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
            prefs.SetString(key, std::string(reinterpret_cast<const char*>(data) + at + 1, length));
            at += 1 + length;
            continue;
        }
        // A cut-off number ends the parsing, but the values stored so far are still checked below.
        if (at + 4 > size) break;
        if (kind == 0) {
            std::int32_t value;
            std::memcpy(&value, data + at, 4);
            prefs.SetInt(key, value);
        } else {
            float value;
            // Copied bit by bit, since the bytes need not be aligned for a float. NaN and infinity
            // can therefore reach the setter.
            std::memcpy(&value, data + at, 4);
            prefs.SetFloat(key, value);
        }
        at += 4;
    }

    const float currency = DataManager::Currency();
    FUZZ_CHECK(std::isfinite(currency) && currency >= 0 && currency <= DataManager::kMaxCurrency);
    const float exp = DataManager::CurrentLevelExp();
    FUZZ_CHECK(std::isfinite(exp) && exp >= 0 && exp <= DataManager::kMaxLevelExp);
    const int energy = DataManager::EnergyCurrency();
    FUZZ_CHECK(energy >= 0 && energy <= DataManager::kMaxEnergyCurrency);
    const int level = DataManager::CurrentLevelIndex();
    FUZZ_CHECK(level >= 0 && level <= DataManager::kMaxLevelIndex);
    FUZZ_CHECK(game::FloatExtensions::LargeFloatToString(currency).size() < 32);
    FUZZ_CHECK(game::IntegerExtensions::LargeIntToString(energy).size() < 32);
    FUZZ_CHECK(game::IntegerExtensions::LargeIntToString(level + 1).size() < 32);
    (void)DataManager::Sound();
    (void)DataManager::Vibration();
    (void)DataManager::IsTutorial();
    (void)DataManager::IsTutorialCompleted();
    (void)game::SettingsKeys::Fullscreen();
    // These three settings are held only to being finite; no range is checked here.
    for (const float v : {game::SettingsKeys::MouseSensitivity(), game::SettingsKeys::FieldOfView(),
                          game::SettingsKeys::Volume()})
        FUZZ_CHECK(std::isfinite(v));
    (void)game::SaveDateTime::Read(game::SavedKeys::LastSavedDateTime, engine::WallClock::UtcNow());
    return 0;
}
