#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The game's sound effects: one-shots through two sources on the main camera, routed into the mixer's
// "Sound Effects" group, and the mixer volumes that follow the saved sound setting. With sound off no
// play operation does anything at all, not even set a source's volume.
class AudioManager : public engine::Component {
public:
    static inline const char* const MusicVolumeParameter = "Music_Volume";
    static inline const char* const SoundVolumeParameter = "Sound_Volume";
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = -80.0f;

    engine::AudioClip pop;  // also the button click
    std::shared_ptr<engine::AudioMixer> masterMixer;
    std::vector<engine::AudioClip> keypadAudios;
    std::vector<engine::AudioClip> cashAudios;
    engine::AudioClip checkoutAudio;
    engine::AudioClip bipAudio;
    engine::AudioClip completeAudio;
    engine::AudioClip interactAudio;
    engine::AudioClip coinAudio;

    // Adds the two one-shot sources to the main camera object and routes them; applies the volumes.
    AudioManager* Initialize();
    void UpdateAudioStates();
    void SetMusicState(bool on);
    void SetSoundState(bool on);

    void Play(const engine::AudioClip& clip, float volume);
    void PlaySecondary(const engine::AudioClip& clip, float volume);
    // The pitch stays set on the secondary source for later one-shots.
    void PlayWithPitch(const engine::AudioClip& clip, float pitch);

    void PlayPopAudio();
    void PlayUIButtonClick();
    void PlayKeypadAudio();
    void PlayCashAudio();
    void PlayCheckoutAudio();
    void PlayBipAudio();
    void PlayCompleteAudio();
    void PlayInteractAudio();
    void PlayCoinAudio();

    engine::AudioSource* StandardSource() const { return _standard.Get(); }
    engine::AudioSource* IncreasingSource() const { return _increasing.Get(); }
    bool IsSoundMixerSet() const { return _isSoundMixerSet; }

    void AfterUpdate() override;

private:
    // A random clip of the list; none (with a warning) for an empty list.
    engine::AudioClip PickFrom(const std::vector<engine::AudioClip>& clips, const char* listName) const;
    void SetParameter(const char* name, bool on);

    engine::Ref<engine::AudioSource> _standard;
    engine::Ref<engine::AudioSource> _increasing;
    std::shared_ptr<engine::AudioMixerGroup> _musicGroup;
    std::shared_ptr<engine::AudioMixerGroup> _soundGroup;
    bool _isSoundMixerSet = false;
};

}  // namespace game
