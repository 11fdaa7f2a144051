/*
 * Turns a preset into rumble bursts spread over time. PlayPreset records the request, sends the
 * pulses without delay to the device at once and queues the others against _clock. Advance moves
 * that clock by unscaled time and sends queued pulses as they fall due, so a pattern's later
 * pulses depend on regular Advance calls but not on the game's time scale.
 */
#include "engine/services/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// With no default label a compiler can warn about an enumerator missing from the switch; a number
// outside the enum falls through to "Unknown".
const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::None:
            return "None";
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    return "Unknown";
}

// The tables are static, so the returned reference stays valid after the call. Fields run delay,
// low, high, duration: the second success pulse starts 0.12 s in and lasts 0.08 s, with the low
// motor at 0.3 and the high one at 0.8. None and numbers outside the enum share the empty pattern.
const std::vector<RumblePulse>& HapticPattern(HapticPreset preset) {
    static const std::vector<RumblePulse> kNone;
    static const std::vector<RumblePulse> kSelection = {{0.0, 0.0f, 0.35f, 0.025}};
    static const std::vector<RumblePulse> kSuccess = {{0.0, 0.2f, 0.5f, 0.05}, {0.12, 0.3f, 0.8f, 0.08}};
    static const std::vector<RumblePulse> kWarning = {{0.0, 0.5f, 0.4f, 0.07}, {0.15, 0.5f, 0.4f, 0.07}};
    static const std::vector<RumblePulse> kFailure = {
        {0.0, 0.7f, 0.3f, 0.06}, {0.1, 0.7f, 0.3f, 0.06}, {0.2, 0.9f, 0.4f, 0.12}};
    static const std::vector<RumblePulse> kLight = {{0.0, 0.15f, 0.4f, 0.03}};
    static const std::vector<RumblePulse> kMedium = {{0.0, 0.45f, 0.55f, 0.045}};
    static const std::vector<RumblePulse> kHeavy = {{0.0, 0.9f, 0.6f, 0.07}};
    static const std::vector<RumblePulse> kRigid = {{0.0, 0.3f, 0.9f, 0.02}};
    static const std::vector<RumblePulse> kSoft = {{0.0, 0.5f, 0.1f, 0.09}};
    switch (preset) {
        case HapticPreset::Selection:
            return kSelection;
        case HapticPreset::Success:
            return kSuccess;
        case HapticPreset::Warning:
            return kWarning;
        case HapticPreset::Failure:
            return kFailure;
        case HapticPreset::LightImpact:
            return kLight;
        case HapticPreset::MediumImpact:
            return kMedium;
        case HapticPreset::HeavyImpact:
            return kHeavy;
        case HapticPreset::RigidImpact:
            return kRigid;
        case HapticPreset::SoftImpact:
            return kSoft;
        case HapticPreset::None:
            break;
    }
    return kNone;
}

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

Haptics* Haptics::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<Haptics>() : nullptr;
}

Haptics& Haptics::Ensure(Engine& engine) {
    if (auto* existing = engine.Service<Haptics>()) return *existing;
    return engine.AddService(std::make_unique<Haptics>());
}

void Haptics::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (_device && _device->IsConnected())
        Log::Info("Haptics: rumble on " + _device->Name());
    else
        Log::Info("Haptics: no rumble device connected; haptics are recorded only");
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    _device = std::move(device);
    // Pulses queued for the previous device must not play on the new one.
    _pending.clear();
}

void Haptics::PlayPreset(HapticPreset preset) {
    if (!_active || preset == HapticPreset::None) return;
    const auto& pattern = HapticPattern(preset);
    // None has already left above, so an empty pattern here means a number outside the enum.
    if (pattern.empty()) {
        Log::Warning("Unknown haptic preset " + std::to_string(static_cast<int>(preset)));
        return;
    }
    // The record is written before the device check, so the history also holds presets that had
    // nothing to play on. Beyond kHistoryLength entries the oldest go first.
    HapticRecord record;
    record.preset = preset;
    record.frame = Time::FrameCount();
    record.time = Time::RealtimeSinceStartup();
    record.onDevice = _device && _device->IsConnected();
    _history.push_back(record);
    while (_history.size() > kHistoryLength) _history.pop_front();

    if (!record.onDevice) return;
    // A new preset replaces the rest of the one still running, as a phone's engine does.
    _pending.clear();
    // A failure preset played at clock 10.0 rumbles at once for 60 ms and queues pulses for 10.1
    // and 10.2. Rounding keeps a product just below a whole number from losing a millisecond.
    for (const RumblePulse& pulse : pattern) {
        if (pulse.delay <= 0.0)
            _device->Rumble(pulse.low, pulse.high, static_cast<int>(std::lround(pulse.duration * 1000)));
        else
            _pending.push_back({_clock + pulse.delay, pulse});
    }
}

void Haptics::Advance(float /*dt*/, float unscaledDt) {
    _clock += unscaledDt;
    if (_pending.empty()) return;
    // Switching haptics off or losing the device drops the rest of the pattern, so it does not
    // resume late when either comes back.
    if (!_active || !_device || !_device->IsConnected()) {
        _pending.clear();
        return;
    }
    // Moves due pulses to the front in the order they were queued, so two that fall due in one
    // long frame still play in sequence. The 1e-9 lets in a pulse that rounding in the summed
    // clock leaves a hair short.
    auto due = std::stable_partition(_pending.begin(), _pending.end(),
                                     [this](const Pending& p) { return p.at <= _clock + 1e-9; });
    // The copy has to come before the erase, which invalidates the due iterator.
    std::vector<Pending> ready(_pending.begin(), due);
    _pending.erase(_pending.begin(), due);
    for (const Pending& p : ready)
        _device->Rumble(p.pulse.low, p.pulse.high, static_cast<int>(std::lround(p.pulse.duration * 1000)));
}

}  // namespace engine
