/*
 * Passes haptic requests to the engine's service, which is looked up again on each call. No state
 * is kept here: the active switch and the time of the last spaced haptic live in the service.
 * Without a service, requests do nothing and the queries return false or zero.
 */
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
    // Frame times add up with rounding: an interval reached to within a microsecond counts as reached.
    if (now + 1e-6 < haptics->LastSpacedTime() + interval) return;
    // Plain GenerateHaptic calls do not touch this time. With a last time of 10.0 and an interval
    // of 0.5, a call at 10.4 is dropped without moving it, and one at 10.5 plays.
    haptics->SetLastSpacedTime(now);
    haptics->PlayPreset(preset);
}

double HapticManager::LastHapticTime() {
    const engine::Haptics* haptics = engine::Haptics::Find();
    return haptics ? haptics->LastSpacedTime() : 0.0;
}

}  // namespace game
