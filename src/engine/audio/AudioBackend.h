#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;

// Where voices actually sound. The engine's own backend plays nothing and only keeps time (headless
// runs and tests); the platform layer supplies one on a real device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "null", or the device driver in use.
    virtual std::string Name() const = 0;
    // Starts the clip; gain is linear 0..1, pitch scales speed and frequency. 0 when it cannot play.
    virtual VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice has ended or was stopped; looping voices play until stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Called once a frame with the real time that passed.
    virtual void Advance(double /*unscaledSeconds*/) {}
};

// Plays nothing: a voice lasts as long as its clip would (length / pitch), so "is it still playing"
// reads the same as on a device.
class NullAudioBackend : public AudioBackend {
public:
    std::string Name() const override { return "null"; }
    VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double unscaledSeconds) override;

private:
    struct Voice {
        double remaining = 0;
        bool loop = false;
        float gain = 0;
    };
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 0;
};

}  // namespace engine
