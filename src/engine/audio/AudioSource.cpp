/*
 * Turns calls on a source into requests to the current engine's AudioService, which owns the
 * voices; the source holds only settings. Starting a sound needs an enabled source and a service,
 * while stopping or querying without a service quietly does nothing. Disabling or destroying the
 * source stops all its voices, one-shots included.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

AudioService* ServiceFor(const AudioSource& source, const char* what) {
    AudioService* service = AudioService::Find();
    if (!service) {
        // Reported once: a test or tool that runs without audio would otherwise log on every play.
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Warning(std::string("No audio service: ") + what + " on \"" + source.Owner().Path() +
                         "\" plays nothing");
        }
    }
    return service;
}

bool CanPlay(const AudioSource& source) {
    if (source.IsActiveAndEnabled()) return true;
    Log::Warning("Cannot play a disabled audio source", source.Owner().Path());
    return false;
}

}  // namespace

void AudioSource::Play() {
    if (!CanPlay(*this)) return;
    AudioService* service = ServiceFor(*this, "Play");
    if (!service) return;
    if (!clip) {
        // Playing an empty clip still replaces the earlier sound: the voice from Play() ends and
        // one-shots carry on.
        service->StopSource(*this, false);
        return;
    }
    service->Play(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called without a clip", Owner().Path());
        return;
    }
    if (!CanPlay(*this)) return;
    if (AudioService* service = ServiceFor(*this, "PlayOneShot"))
        service->Play(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioService* service = AudioService::Find()) service->StopSource(*this, true);
}

bool AudioSource::IsPlaying() const {
    AudioService* service = AudioService::Find();
    return service && service->IsSourcePlaying(*this);
}

float AudioSource::EffectiveGain() const {
    // The field is public and can hold any value, so it is bounded at each read. The group's gain
    // comes after the clamp, so the result can exceed 1: volume 1 at +20 dB gives 10, and the
    // service limits it.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return outputAudioMixerGroup ? v * outputAudioMixerGroup->Gain() : v;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
