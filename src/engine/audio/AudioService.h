#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class AudioSource;

// One voice started by a source, as the state dump and tests see it.
struct AudioPlayRecord {
    std::string clip;
    std::string source;  // the source's object path
    std::string group;   // mixer group path, "" when unrouted
    float volume = 0;    // source volume times the one-shot's volume scale, before the mixer
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    std::int64_t frame = 0;
    double time = 0;  // real time since start-up
};

struct AudioVoiceInfo {
    std::string clip;
    std::string source;
    std::string group;
    float gain = 0;  // what the backend plays it at, mixer included
    bool loop = false;
    bool oneShot = false;
};

// The engine's audio: keeps every voice of every source, applies source volumes and mixer gains to
// them once a frame (after tweens), and remembers what was played. It drives a backend: the null one
// unless the platform installs a device.
class AudioService : public EngineService {
public:
    static constexpr std::size_t kHistoryLength = 64;

    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioService() override;
    const char* ServiceName() const override { return "Audio"; }

    // The current engine's audio service, or null.
    static AudioService* Find();
    // The engine's audio service, added (with the null backend) when it has none.
    static AudioService& Ensure(Engine& engine);

    // Swaps the backend; looping voices go on playing on the new one, one-shots end.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    std::string BackendName() const { return _backend->Name(); }

    // Used by AudioSource.
    void Play(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    void StopSource(const AudioSource& source, bool oneShotsToo);
    bool IsSourcePlaying(const AudioSource& source) const;

    // Applies the current volumes and mixer gains to every voice at once (also done every frame).
    void Sync();
    void LateAdvance(float dt, float unscaledDt) override;

    const std::deque<AudioPlayRecord>& History() const { return _history; }
    void ClearHistory() { _history.clear(); }
    std::vector<AudioVoiceInfo> Voices() const;
    std::size_t VoiceCount() const { return _voices.size(); }

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        const AudioSource* key = nullptr;  // identity only, never dereferenced once destroyed
        AudioClip clip;
        float volumeScale = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        float gain = -1;
    };
    float GainFor(const Voice& voice) const;
    void Prune();

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
    std::deque<AudioPlayRecord> _history;
};

}  // namespace engine
