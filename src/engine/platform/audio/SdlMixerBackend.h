#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::platform {

// Plays voices on the sound device through SDL_mixer, one mixer channel per voice. Without a usable
// device it opens SDL's dummy driver instead, and if even that fails it keeps time like the null
// backend: creating it never fails.
class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string Name() const override;
    VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double unscaledSeconds) override;

    bool IsOpen() const { return _open; }
    const std::string& Driver() const { return _driver; }

private:
    struct Chunk;
    bool OpenDevice();
    Chunk* ChunkFor(const AudioClip& clip, float pitch);
    int FreeChannel();
    int ChannelOf(VoiceId voice) const;

    bool _open = false;
    std::string _driver;
    int _frequency = 0;
    unsigned short _format = 0;
    int _channels = 0;
    std::map<std::pair<const AudioClipData*, int>, std::unique_ptr<Chunk>> _chunks;
    std::vector<VoiceId> _channelVoice;  // the voice each mixer channel last played
    VoiceId _next = 0;
    NullAudioBackend _fallback;  // used when no driver at all could be opened
};

}  // namespace engine::platform
