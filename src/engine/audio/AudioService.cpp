/*
 * Turns play requests into backend voices and keeps those voices in step with their sources. Play
 * starts a voice, logs it in a bounded history and keeps it only if the backend gave it a non-zero
 * id. Once a frame LateAdvance moves the backend on, drops voices that ended or lost their source,
 * and sends out changed gains. The voice list and the backend must agree, so a voice that is
 * removed early is also stopped on the backend that started it.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A null argument becomes the null backend, so the other methods can use _backend without a check.
AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioService::~AudioService() {
    for (const Voice& v : _voices) _backend->Stop(v.id);
}

AudioService* AudioService::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<AudioService>() : nullptr;
}

AudioService& AudioService::Ensure(Engine& engine) {
    if (auto* existing = engine.Service<AudioService>()) return *existing;
    return engine.AddService(std::make_unique<AudioService>());
}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Ids belong to the backend that issued them, so the old voices are stopped before it is
    // replaced. Looping voices then get a fresh gain and a new id, and those the new backend
    // refuses with id 0 are dropped.
    for (const Voice& v : _voices) _backend->Stop(v.id);
    _backend = std::move(backend);
    std::erase_if(_voices, [](const Voice& v) { return !v.loop; });
    for (Voice& v : _voices) {
        v.gain = GainFor(v);
        v.id = _backend->Start(v.clip, v.gain, v.pitch, true);
    }
    std::erase_if(_voices, [](const Voice& v) { return v.id == 0; });
    Log::Info("Audio output: " + _backend->Name());
}

float AudioService::GainFor(const Voice& voice) const {
    const AudioSource* source = voice.source.Get();
    if (!source) return 0.0f;
    // A mixer boost can push the product above 1: volume 0.5 in a group at +20 dB gives 5, which
    // is sent as 1.
    return std::clamp(source->EffectiveGain() * voice.volumeScale, 0.0f, 1.0f);
}

void AudioService::Play(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    // Voices are matched to sources by address in StopSource, so entries of destroyed sources go
    // first, before a new source at a reused address could match them.
    Prune();
    if (!oneShot) StopSource(source, false);
    if (!std::isfinite(volumeScale)) volumeScale = 0.0f;

    Voice voice;
    voice.source = &source;
    voice.key = &source;
    voice.clip = clip;
    voice.volumeScale = std::max(0.0f, volumeScale);
    voice.pitch = std::isfinite(source.pitch) && source.pitch > 0.0f ? source.pitch : 1.0f;
    voice.loop = !oneShot && source.loop;
    voice.oneShot = oneShot;
    voice.gain = GainFor(voice);
    voice.id = _backend->Start(clip, voice.gain, voice.pitch, voice.loop);

    AudioPlayRecord record;
    record.clip = clip.Name();
    record.source = source.Owner().Path();
    record.group = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->Path() : "";
    record.volume = std::clamp(source.volume, 0.0f, 1.0f) * voice.volumeScale;
    record.pitch = voice.pitch;
    record.oneShot = oneShot;
    record.loop = voice.loop;
    record.frame = Time::FrameCount();
    record.time = Time::RealtimeSinceStartup();
    _history.push_back(std::move(record));
    while (_history.size() > kHistoryLength) _history.pop_front();

    // The history entry above is written even when the backend returns id 0, but such a voice is
    // not kept.
    if (voice.id != 0) _voices.push_back(std::move(voice));
}

void AudioService::StopSource(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.key != &source || (v.oneShot && !oneShotsToo)) return false;
        _backend->Stop(v.id);
        return true;
    });
}

bool AudioService::IsSourcePlaying(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) {
        return v.source.Get() == &source && _backend->IsPlaying(v.id);
    });
}

void AudioService::Prune() {
    std::erase_if(_voices, [this](const Voice& v) {
        if (!v.source) {
            _backend->Stop(v.id);  // its source was destroyed
            return true;
        }
        return !_backend->IsPlaying(v.id);
    });
}

void AudioService::Sync() {
    Prune();
    for (Voice& v : _voices) {
        const float gain = GainFor(v);
        // The backend is called only when the gain differs from the last one sent.
        if (gain != v.gain) {
            v.gain = gain;
            _backend->SetGain(v.id, gain);
        }
    }
}

void AudioService::LateAdvance(float /*dt*/, float unscaledDt) {
    // The backend moves first, so the prune in Sync sees which voices ended in this step. Only the
    // unscaled time is used.
    _backend->Advance(unscaledDt);
    Sync();
}

std::vector<AudioVoiceInfo> AudioService::Voices() const {
    std::vector<AudioVoiceInfo> out;
    for (const Voice& v : _voices) {
        const AudioSource* source = v.source.Get();
        // Ended voices stay in the list until the next prune, so this result can be shorter than
        // VoiceCount().
        if (!source || !_backend->IsPlaying(v.id)) continue;
        AudioVoiceInfo info;
        info.clip = v.clip.Name();
        info.source = source->Owner().Path();
        info.group = source->outputAudioMixerGroup ? source->outputAudioMixerGroup->Path() : "";
        info.gain = v.gain;
        info.loop = v.loop;
        info.oneShot = v.oneShot;
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace engine
