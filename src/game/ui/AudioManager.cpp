/*
 * Plays one-shot clips through two sources that Initialize adds, and switches two mixer volumes
 * between an on and an off level from the saved settings. The named play methods pick a clip and a
 * volume, then go through Play or PlaySecondary, which check the sound setting and their source.
 * Until Initialize has run both sources are empty and no clip plays.
 */
#include "game/ui/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/CameraManager.h"

namespace game {

AudioManager* AudioManager::Initialize() {
    engine::SceneObject* cameraObject = nullptr;
    // The camera manager must already hold its brain here, since MainCameraObject returns null
    // without one and the sources would then land on this object.
    if (GameManager* gameManager = GameManager::ExistingInstance())
        if (CameraManager* cameraManager = gameManager->cameraManager.Get())
            cameraObject = cameraManager->MainCameraObject();
    if (!cameraObject) {
        engine::Log::Warning("No main camera for the sound effects; they play from the audio manager",
                             Name());
        cameraObject = &Owner();
    }
    // Each call adds a fresh pair of sources, and the refs then point at the newest pair.
    _standard = &cameraObject->AddComponent<engine::AudioSource>();
    _increasing = &cameraObject->AddComponent<engine::AudioSource>();

    if (masterMixer) {
        const auto music = masterMixer->FindMatchingGroups("Music");
        const auto sound = masterMixer->FindMatchingGroups("Sound Effects");
        if (!music.empty()) _musicGroup = music.front();
        if (!sound.empty()) _soundGroup = sound.front();
    }
    if (!_musicGroup || !_soundGroup)
        engine::Log::Error(
            "The audio mixer has no \"Music\" or \"Sound Effects\" group; sounds play unrouted", Name());
    _standard->outputAudioMixerGroup = _soundGroup;
    _increasing->outputAudioMixerGroup = _soundGroup;

    UpdateAudioStates();
    return this;
}

void AudioManager::AfterUpdate() {
    // Writes the volumes a second time on the first pass after Initialize, then stays idle. Later
    // setting changes need a call to UpdateAudioStates or to one of the setters.
    if (_isSoundMixerSet) return;
    UpdateAudioStates();
    _isSoundMixerSet = true;
}

void AudioManager::UpdateAudioStates() {
    // Music needs both flags on, while sound depends on one.
    SetMusicState(DataManager::Music() && SettingsKeys::MusicOn());
    SetSoundState(DataManager::Sound());
}

void AudioManager::SetParameter(const char* name, bool on) {
    if (!masterMixer) return;
    masterMixer->SetFloat(name, on ? OnDecibels : OffDecibels);
}

void AudioManager::SetMusicState(bool on) {
    SetParameter(MusicVolumeParameter, on);
}

void AudioManager::SetSoundState(bool on) {
    SetParameter(SoundVolumeParameter, on);
}

void AudioManager::Play(const engine::AudioClip& clip, float volume) {
    if (!DataManager::Sound()) return;
    engine::AudioSource* source = _standard.Get();
    if (!source) return;
    // The volume is set on the source, not passed with the clip, so it stays until the next Play
    // changes it.
    source->volume = volume;
    source->PlayOneShot(clip);
}

void AudioManager::PlaySecondary(const engine::AudioClip& clip, float volume) {
    if (!DataManager::Sound()) return;
    engine::AudioSource* source = _increasing.Get();
    if (!source) return;
    source->volume = volume;
    source->PlayOneShot(clip);
}

void AudioManager::PlayWithPitch(const engine::AudioClip& clip, float pitch) {
    if (!DataManager::Sound()) return;
    engine::AudioSource* source = _increasing.Get();
    if (!source) return;
    // The volume is left alone here, so the clip plays at whatever PlaySecondary set last, such as
    // 0.75 after PlayCoinAudio.
    source->pitch = pitch;
    source->PlayOneShot(clip);
}

engine::AudioClip AudioManager::PickFrom(const std::vector<engine::AudioClip>& clips,
                                         const char* listName) const {
    if (clips.empty()) {
        engine::Log::Warning(std::string("The audio manager's ") + listName + " list is empty; nothing plays",
                             Name());
        return {};
    }
    // Relies on Range leaving out its upper bound: three clips must give 0, 1 or 2.
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

void AudioManager::PlayPopAudio() {
    Play(pop, 1.0f);
}
void AudioManager::PlayUIButtonClick() {
    Play(pop, 1.0f);
}
void AudioManager::PlayKeypadAudio() {
    // Play checks this too, but checking first means that no random clip is drawn and no
    // empty-list warning is logged while sound is off.
    if (!DataManager::Sound()) return;
    if (auto clip = PickFrom(keypadAudios, "keypadAudios")) Play(clip, 1.0f);
}
void AudioManager::PlayCashAudio() {
    if (!DataManager::Sound()) return;
    if (auto clip = PickFrom(cashAudios, "cashAudios")) Play(clip, 0.25f);
}
void AudioManager::PlayCheckoutAudio() {
    Play(checkoutAudio, 1.0f);
}
void AudioManager::PlayBipAudio() {
    Play(bipAudio, 1.0f);
}
void AudioManager::PlayCompleteAudio() {
    Play(completeAudio, 0.75f);
}
void AudioManager::PlayInteractAudio() {
    PlaySecondary(interactAudio, 1.0f);
}
void AudioManager::PlayCoinAudio() {
    PlaySecondary(coinAudio, 0.75f);
}

}  // namespace game
