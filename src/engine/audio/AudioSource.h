#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

// A sound emitter on a scene object. Play() plays `clip` (looping when `loop` is set) and replaces
// what Play() started before; PlayOneShot() adds an overlapping voice and leaves the others alone.
// `volume` applies, live, to every voice of the source, one-shots included; `pitch` applies to voices
// started after it is set. The voices go through `outputAudioMixerGroup` when one is set.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // > 0; 2 is an octave up and twice as fast
    bool loop = false;
    bool playOnEnable = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // Stops every voice of the source.
    void Stop();
    // True while any voice of the source sounds.
    bool IsPlaying() const;
    // Source volume times the mixer group's gain: what a voice at volume scale 1 gets.
    float EffectiveGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
