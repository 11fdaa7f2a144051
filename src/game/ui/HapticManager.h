#pragma once
#include "engine/services/Haptics.h"

namespace game {

// Vibration: the platform's presets behind the saved vibration switch.
class HapticManager {
public:
    using PresetType = engine::HapticPreset;

    HapticManager() = delete;

    // Starts the haptics platform; once, at app start.
    static void Initialize();
    static void SetHapticsActive(bool active);
    static bool HapticsActive();
    static void GenerateHaptic(PresetType preset);
    // Plays only when at least `interval` seconds of game time passed since the last spaced haptic.
    static void GenerateHapticWithInterval(PresetType preset, float interval);

    // Seconds of game time when the last spaced haptic played.
    static double LastHapticTime();
};

}  // namespace game
