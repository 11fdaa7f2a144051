#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Engine;

// The named haptic patterns of the platform, with their platform numbers.
enum class HapticPreset : int {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

const char* HapticPresetName(HapticPreset preset);

// One rumble burst of a pattern: after `delay` seconds from the pattern's start, run the low- and
// high-frequency motors (0..1) for `duration` seconds.
struct RumblePulse {
    double delay = 0;
    float low = 0;
    float high = 0;
    double duration = 0;
};

// How each preset feels on a rumble controller: selections are a tick, impacts a single thump of
// growing weight, success, warning and failure a short rhythm.
const std::vector<RumblePulse>& HapticPattern(HapticPreset preset);

// A device that can rumble (a game controller). Absent devices just are not connected.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool IsConnected() const = 0;
    virtual void Rumble(float low, float high, int milliseconds) = 0;
};

struct HapticRecord {
    HapticPreset preset = HapticPreset::None;
    std::int64_t frame = 0;
    double time = 0;        // real time since start-up
    bool onDevice = false;  // a connected device rumbled it
};

// Haptics: presets and one global switch. With the switch off nothing plays; with no device a preset
// is only recorded.
class Haptics : public EngineService {
public:
    static constexpr std::size_t kHistoryLength = 20;

    Haptics();
    ~Haptics() override;
    const char* ServiceName() const override { return "Haptics"; }

    static Haptics* Find();
    static Haptics& Ensure(Engine& engine);

    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void SetHapticsActive(bool active) { _active = active; }
    bool HapticsActive() const { return _active; }

    // Plays the preset when the switch is on; None plays nothing.
    void PlayPreset(HapticPreset preset);

    void SetDevice(std::unique_ptr<HapticsDevice> device);
    HapticsDevice* Device() const { return _device.get(); }

    void Advance(float dt, float unscaledDt) override;

    const std::deque<HapticRecord>& History() const { return _history; }

    // Game time of the last haptic the game spaced out by an interval; each engine starts at zero.
    double LastSpacedTime() const { return _lastSpacedTime; }
    void SetLastSpacedTime(double gameTime) { _lastSpacedTime = gameTime; }

private:
    struct Pending {
        double at = 0;
        RumblePulse pulse;
    };
    std::unique_ptr<HapticsDevice> _device;
    std::vector<Pending> _pending;
    std::deque<HapticRecord> _history;
    double _clock = 0;  // real seconds seen by this service
    double _lastSpacedTime = 0;
    bool _active = true;
    bool _initialized = false;
};

}  // namespace engine
