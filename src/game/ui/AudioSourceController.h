#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

// Keeps a looping scene sound (music, kitchen ambience) playing while its object is on, and fades it
// out and in with the saved sound setting.
class AudioSourceController : public engine::Component {
public:
    // The fade moves this fraction of the remaining way per second of frame time (clamped to one frame).
    static constexpr float FadeSpeed = 10.0f;
    static constexpr float FadeTolerance = 0.0001f;

    void OnEnable() override;
    void OnDisable() override;
    void OnSoundSettingsChanged(bool isSound);

    engine::AudioSource* Source() const { return _audioSource.Get(); }
    float DefaultVolume() const { return _defaultVolume; }
    bool IsFading() const { return static_cast<bool>(_fadeRoutine); }

private:
    engine::Routine Fade(float target, unsigned generation);

    engine::Ref<engine::AudioSource> _audioSource;
    float _defaultVolume = 1.0f;
    engine::RoutineHandle _fadeRoutine;
    unsigned _fadeGeneration = 0;
    engine::ListenerId _soundListener = 0;
};

}  // namespace game
