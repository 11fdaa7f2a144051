#include "game/ui/AudioSourceController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/DataManager.h"

namespace game {

void AudioSourceController::OnEnable() {
    if (!_audioSource) _audioSource = Get<engine::AudioSource>();
    engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        engine::Log::Warning("AudioSourceController has no audio source on its object", Owner().Path());
        return;
    }
    _defaultVolume = source->volume;
    if (!_soundListener)
        _soundListener = DataManager::OnSoundStateChanged.Subscribe(
            [this](bool isSound) { OnSoundSettingsChanged(isSound); });
    source->volume = DataManager::Sound() ? _defaultVolume : 0.0f;
    source->Play();
}

void AudioSourceController::OnDisable() {
    if (_soundListener) DataManager::OnSoundStateChanged.Unsubscribe(_soundListener);
    _soundListener = 0;
    // Routines stop with the object, not with the component: a fade left running would carry on
    // and hand its faded volume to the next enable as the authored one.
    if (_fadeRoutine) StopRoutine(_fadeRoutine);
    _fadeRoutine = {};
    ++_fadeGeneration;
    if (engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        // Back to the authored volume, so that enabling again remembers it and not a faded one.
        source->volume = _defaultVolume;
    }
}

void AudioSourceController::OnSoundSettingsChanged(bool isSound) {
    if (!_audioSource || !IsActiveAndEnabled()) return;
    if (_fadeRoutine) StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(Fade(isSound ? _defaultVolume : 0.0f, ++_fadeGeneration));
}

engine::Routine AudioSourceController::Fade(float target, unsigned generation) {
    while (engine::AudioSource* source = _audioSource.Get()) {
        if (std::fabs(source->volume - target) <= FadeTolerance) {
            source->volume = target;
            break;
        }
        co_await engine::NextFrame();
        source = _audioSource.Get();
        if (!source) break;
        source->volume +=
            (target - source->volume) * std::clamp(engine::Time::DeltaTime() * FadeSpeed, 0.0f, 1.0f);
    }
    // A newer fade owns the handle by now.
    if (generation == _fadeGeneration) _fadeRoutine = {};
}

}  // namespace game
