#include "game/ui/HapticManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void HapticManager::Initialize() {
    if (engine::Haptics* haptics = engine::Haptics::Find())
        haptics->Initialize();
    else
        engine::Log::Warning("No haptics service; vibration is off");
}

void HapticManager::SetHapticsActive(bool active) {
    if (engine::Haptics* haptics = engine::Haptics::Find()) haptics->SetHapticsActive(active);
}

bool HapticManager::HapticsActive() {
    engine::Haptics* haptics = engine::Haptics::Find();
    return haptics && haptics->HapticsActive();
}

void HapticManager::GenerateHaptic(PresetType preset) {
    engine::Haptics* haptics = engine::Haptics::Find();
    if (haptics && haptics->HapticsActive()) haptics->PlayPreset(preset);
}

void HapticManager::GenerateHapticWithInterval(PresetType preset, float interval) {
    engine::Haptics* haptics = engine::Haptics::Find();
    if (!haptics || !haptics->HapticsActive()) return;
    const double now = engine::Time::GameTime();
    // Game time starts again at zero in a new run of the engine.
    if (now < _lastHapticTime) _lastHapticTime = 0.0;
    // Frame times add up with rounding: an interval reached to within a microsecond counts as reached.
    if (now + 1e-6 < _lastHapticTime + interval) return;
    _lastHapticTime = now;
    haptics->PlayPreset(preset);
}

}  // namespace game
