/*
 * Plays clips as voices on SDL_mixer channels. Start converts the clip to the device's format at
 * the wanted pitch, or takes an earlier conversion from the cache, finds an idle channel and
 * records a new voice id in that channel's slot of _channelVoice. SetGain, Stop and IsPlaying look
 * the id up there, so a voice whose channel has been reused is simply not found. When no driver
 * opened, the voice calls go to the null backend, which needs Advance to keep time.
 */
#include "engine/platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
// Pitched copies are cached per clip at 1-cent steps of the pitch.
int PitchKey(float pitch) {
    // Pitch 1 gives 0, 2 gives 1200 and 0.5 gives -1200; pitch must be above zero, which Start
    // checks.
    return static_cast<int>(std::lround(std::log2(pitch) * 1200.0));
}
}  // namespace

// The mixer chunk points into buffer without copying it, so buffer must outlive it; the destructor
// body frees the chunk before the members go.
struct SdlMixerBackend::Chunk {
    AudioClip clip;  // keeps the decoded data alive as long as the chunk
    std::vector<Uint8> buffer;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SdlMixerBackend::SdlMixerBackend() {
    _open = OpenDevice();
    if (_open) {
        Mix_AllocateChannels(kStartChannels);
        _channelVoice.assign(kStartChannels, 0);
        Log::Info("Audio device: " + _driver + ", " + std::to_string(_frequency) + " Hz, " +
                  std::to_string(_channels) + " channels");
    }
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!_open) return;
    // Playback stops first because the channels read from the cached buffers, and the chunks are
    // freed before the mixer closes.
    Mix_HaltChannel(-1);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::OpenDevice() {
    // SDL picks the audio driver when the subsystem starts, so a failed open shuts it down again
    // to let the second try take the dummy driver.
    auto tryOpen = [this]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_QuerySpec(&_frequency, &_format, &_channels);
        const char* driver = SDL_GetCurrentAudioDriver();
        _driver = driver ? driver : "unknown";
        return true;
    };
    if (tryOpen()) return true;
    const std::string reason = SDL_GetError();
    Log::Warning("No sound device (" + reason + "): using the silent dummy driver");
    // Over whatever SDL_AUDIODRIVER asked for; dropped again so a later open tries the real device first.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) return true;
    Log::Warning(std::string("The dummy sound driver failed too (") + SDL_GetError() +
                 "): sounds are timed only");
    return false;
}

std::string SdlMixerBackend::Name() const {
    return _open ? "SDL_mixer (" + _driver + ")" : "null (no sound driver)";
}

// A failed conversion is not cached, so the next Start of that clip tries again. Cached copies
// stay until the backend is destroyed.
SdlMixerBackend::Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip, float pitch) {
    const AudioClipData* data = clip.Data();
    const int key = PitchKey(pitch);
    auto it = _chunks.find({data, key});
    if (it != _chunks.end()) return it->second.get();

    // Resampling from rate × pitch to the device rate plays the clip faster and higher by `pitch`.
    const int sourceRate =
        std::max(1000, static_cast<int>(std::lround(data->sampleRate * std::exp2(key / 1200.0))));
    // A 44100 Hz clip at pitch 2 has key 1200 and source rate 88200, so a 44100 Hz device gets
    // half as many samples.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(data->channels), sourceRate, _format,
                          static_cast<Uint8>(_channels), _frequency) < 0) {
        Log::Warning("Audio clip \"" + clip.Name() +
                     "\" cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    chunk->clip = clip;
    const std::size_t bytes = data->samples.size() * sizeof(std::int16_t);
    // SDL converts in place, and len_mult is how far the data may grow on the way.
    chunk->buffer.resize(
        std::max<std::size_t>(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 4));
    std::memcpy(chunk->buffer.data(), data->samples.data(), bytes);
    cvt.buf = chunk->buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("Audio clip \"" + clip.Name() + "\" conversion failed: " + SDL_GetError());
        return nullptr;
    }
    chunk->buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    chunk->chunk = Mix_QuickLoad_RAW(chunk->buffer.data(), static_cast<Uint32>(chunk->buffer.size()));
    if (!chunk->chunk) {
        Log::Warning("Audio clip \"" + clip.Name() + "\" cannot be loaded: " + Mix_GetError());
        return nullptr;
    }
    Chunk* raw = chunk.get();
    _chunks.emplace(std::make_pair(data, key), std::move(chunk));
    return raw;
}

// Takes the lowest idle channel. With all 32 busy it grows to 64 and returns 32, the first new
// one; with 256 busy it returns -1.
int SdlMixerBackend::FreeChannel() {
    const int count = static_cast<int>(_channelVoice.size());
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    const int grown = std::min(kMaxChannels, count * 2);
    Mix_AllocateChannels(grown);
    _channelVoice.resize(static_cast<std::size_t>(grown), 0);
    return count;
}

VoiceId SdlMixerBackend::Start(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (!_open) return _fallback.Start(clip, gain, pitch, loop);
    // The pitch test is written as a negation so that NaN is turned away too.
    if (!clip || clip.Data()->samples.empty() || !(pitch > 0.0f)) return 0;
    Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: every mixer channel is busy; \"" + clip.Name() + "\" is skipped");
        return 0;
    }
    // The volume is set before the start so the first samples already play at it.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: \"" + clip.Name() + "\" cannot play: " + Mix_GetError());
        return 0;
    }
    // Ids start at 1, as 0 means no voice. Overwriting the slot retires the finished voice that
    // held it.
    const VoiceId id = ++_next;
    _channelVoice[static_cast<std::size_t>(channel)] = id;
    return id;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    // Unused slots hold 0 and would match.
    if (voice == 0) return -1;
    for (std::size_t ch = 0; ch < _channelVoice.size(); ++ch)
        if (_channelVoice[ch] == voice) return static_cast<int>(ch);
    return -1;
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    if (!_open) return _fallback.SetGain(voice, gain);
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (!_open) return _fallback.Stop(voice);
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[static_cast<std::size_t>(channel)] = 0;
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
    if (!_open) return _fallback.IsPlaying(voice);
    const int channel = ChannelOf(voice);
    // A finished voice keeps its slot until reuse, so the mixer is asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::Advance(double unscaledSeconds) {
    // An open device keeps time by itself; only the fallback needs the seconds.
    if (!_open) _fallback.Advance(unscaledSeconds);
}

}  // namespace engine::platform
