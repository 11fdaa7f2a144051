#pragma once
#include <string>

#include "engine/core/Event.h"

namespace game {

// The global saved values. Nothing is cached: every read goes to the preference store and every write
// is stored at once, then the value's event (if it has one) is raised with the new value, also when
// the value did not change.
class DataManager {
public:
    DataManager() = delete;

    struct PlayerPrefKeys {
        static inline const std::string VibrationKey = "Vibration";
        static inline const std::string SoundKey = "Sound";
        // Music and sound are one setting: both names use the same key.
        static inline const std::string MusicKey = "Sound";
        static inline const std::string TutorialKey = "Tutorial";
        static inline const std::string CurrentLevelIndexKey = "CurrentLevelIndex";
        static inline const std::string CurrencyKey = "Currency";
        static inline const std::string EnergyCurrencyKey = "EnergyCurrency";
        static inline const std::string LevelExpKey = "LevelExp";
    };
    static inline const std::string IsTutorialCompletedKey = "IsTutorialCompleted";

    static inline engine::Event<bool> OnSoundStateChanged;
    static inline engine::Event<float> OnCurrencyUpdated;
    static inline engine::Event<int> OnEnergyCurrencyUpdated;
    static inline engine::Event<float> OnCurrentLevelExpUpdated;

    static constexpr float kDefaultCurrency = 10000.0f;

    // The ranges a saved value may take. A stored value beyond its range is read clamped into it, a
    // non-finite one as 0, with a warning naming the key (engine/persistence/PreferenceReads.h has the
    // whole rule). Far above anything play reaches, low enough for every display and sum to stay exact.
    static constexpr float kMaxCurrency = 1e9f;
    static constexpr int kMaxEnergyCurrency = 1'000'000'000;
    static constexpr float kMaxLevelExp = 1e9f;
    static constexpr int kMaxLevelIndex = 9999;

    static bool Vibration();
    static void SetVibration(bool value);
    static bool Sound();
    static void SetSound(bool value);
    static bool Music();
    static void SetMusic(bool value);
    static bool IsTutorial();
    static void SetIsTutorial(bool value);
    static bool IsTutorialCompleted();
    static void SetIsTutorialCompleted(bool value);
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int value);
    static float Currency();
    static void SetCurrency(float value);
    static int EnergyCurrency();
    static void SetEnergyCurrency(int value);
    static float CurrentLevelExp();
    static void SetCurrentLevelExp(float value);

    // Flags are stored as integers: 1 is true, anything else is false.
    static bool GetFlag(const std::string& key, bool defaultValue);
    static void SetFlag(const std::string& key, bool value);

    // The whole store: delete every key, and ask for an immediate durable write.
    static void DeleteAll();
    // Game progress only: every key but the player's machine preferences (SettingsKeys), which a
    // first-run reset must not take from the player.
    static void DeleteProgress();
    static void Save();
};

}  // namespace game
