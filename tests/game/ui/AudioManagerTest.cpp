// The sound effects and the looping scene sounds, against the recording audio backend.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/content/DeviceServices.h"
#include "game/core/DataManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/AudioSourceController.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::AudioClip;

namespace {

// A flat mono tone: the default 0.2 s gives 0.2 * 22050 = 4410 samples. The length matters to
// tests that need a voice to outlive a few frames.
AudioClip Tone(const std::string& name, double seconds = 0.2) {
    return AudioClip::FromSamples(name, 22050, 1,
                                  std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050), 1200));
}

class AudioManagerTest : public testing_support::EngineTest {
protected:
    // The manager is left uninitialised on purpose: Initialize() reads the mixer and the saved
    // sound setting, so each test can change those first and then call it.
    AudioManagerTest() : audio(E().AddService(std::make_unique<engine::AudioService>())) {
        mixer = std::make_shared<engine::AudioMixer>("Test Mixer");
        // The group and parameter names have to match the ones AudioManager looks up. With other
        // names the sources stay unrouted, as the bare mixer test below shows.
        auto music = mixer->AddGroup("Music");
        auto effects = mixer->AddGroup("Sound Effects");
        mixer->ExposeParameter("Music_Volume", *music);
        mixer->ExposeParameter("Sound_Volume", *effects);
        manager = &E().CreateObject("Audio Manager").AddComponent<AudioManager>();
        manager->masterMixer = mixer;
        manager->pop = Tone("pop");
        manager->keypadAudios = {Tone("keypad_1"), Tone("keypad_2")};
        manager->cashAudios = {Tone("cash_1"), Tone("cash_2"), Tone("cash_3")};
        manager->checkoutAudio = Tone("checkout");
        manager->bipAudio = Tone("bip");
        manager->completeAudio = Tone("complete");
        manager->interactAudio = Tone("interact");
        manager->coinAudio = Tone("coin");
    }
    float Parameter(const char* name) {
        // 1234 is a level no test expects, so a parameter that GetFloat leaves unwritten cannot
        // pass for 0 or -80.
        float value = 1234;
        mixer->GetFloat(name, value);
        return value;
    }

    engine::AudioService& audio;
    std::shared_ptr<engine::AudioMixer> mixer;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, InitialiseRoutesBothSourcesIntoSoundEffectsAndAppliesTheSetting) {
    // The setting is saved before Initialize(), which has to read it and bring both volumes down
    // without a separate UpdateAudioStates() call.
    DataManager::SetSound(false);
    engine::LogCapture log;
    EXPECT_EQ(manager->Initialize(), manager);
    ASSERT_TRUE(manager->StandardSource());
    ASSERT_TRUE(manager->IncreasingSource());
    // The two sources must be distinct, since a play writes its volume, and PlayWithPitch its
    // pitch, to the source itself.
    EXPECT_NE(manager->StandardSource(), manager->IncreasingSource());
    EXPECT_EQ(manager->StandardSource()->outputAudioMixerGroup->Path(), "Master/Sound Effects");
    EXPECT_EQ(manager->IncreasingSource()->outputAudioMixerGroup->Path(), "Master/Sound Effects");
    EXPECT_EQ(Parameter("Music_Volume"), -80.0f);
    EXPECT_EQ(Parameter("Sound_Volume"), -80.0f);

    // UpdateAudioStates() reads the saved flag to choose the level, so the flag is set first: on
    // gives 0 dB, off gives -80 dB, for music and effects alike.
    DataManager::SetSound(true);
    manager->UpdateAudioStates();
    EXPECT_EQ(Parameter("Music_Volume"), 0.0f);
    EXPECT_EQ(Parameter("Sound_Volume"), 0.0f);
}

TEST_F(AudioManagerTest, TheVolumesAreAppliedAgainAfterTheFirstFrame) {
    manager->Initialize();
    // The first frame puts this -30 back to 0 and sets the flag. The second -30 below then
    // survives its frame, so code that changes the mixer later is not overruled.
    mixer->SetFloat("Sound_Volume", -30.0f);  // something changed them before the scene ran
    EXPECT_FALSE(manager->IsSoundMixerSet());
    Frames(1);
    EXPECT_TRUE(manager->IsSoundMixerSet());
    EXPECT_EQ(Parameter("Sound_Volume"), 0.0f);
    mixer->SetFloat("Sound_Volume", -30.0f);
    Frames(1);
    EXPECT_EQ(Parameter("Sound_Volume"), -30.0f);  // once only
}

TEST_F(AudioManagerTest, EveryNamedPlayUsesItsClipSourceAndVolume) {
    manager->Initialize();
    Frames(1);
    struct Case {
        const char* operation;
        std::function<void()> play;
        std::vector<std::string> clips;  // one of these
        bool secondary;
        float volume;
    };
    // Cash plays at a quarter volume, complete and coin at three quarters. Interact and coin go to
    // the secondary source, the one that carries the pitch.
    const std::vector<Case> cases = {
        {"PlayPopAudio", [&] { manager->PlayPopAudio(); }, {"pop"}, false, 1.0f},
        {"PlayUIButtonClick", [&] { manager->PlayUIButtonClick(); }, {"pop"}, false, 1.0f},
        {"PlayKeypadAudio", [&] { manager->PlayKeypadAudio(); }, {"keypad_1", "keypad_2"}, false, 1.0f},
        {"PlayCashAudio", [&] { manager->PlayCashAudio(); }, {"cash_1", "cash_2", "cash_3"}, false, 0.25f},
        {"PlayCheckoutAudio", [&] { manager->PlayCheckoutAudio(); }, {"checkout"}, false, 1.0f},
        {"PlayBipAudio", [&] { manager->PlayBipAudio(); }, {"bip"}, false, 1.0f},
        {"PlayCompleteAudio", [&] { manager->PlayCompleteAudio(); }, {"complete"}, false, 0.75f},
        {"PlayInteractAudio", [&] { manager->PlayInteractAudio(); }, {"interact"}, true, 1.0f},
        {"PlayCoinAudio", [&] { manager->PlayCoinAudio(); }, {"coin"}, true, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // Without this the single-record check below would count the plays of earlier cases as
        // well.
        audio.ClearHistory();
        c.play();
        ASSERT_EQ(audio.History().size(), 1u);
        const auto& played = audio.History().back();
        EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), played.clip), c.clips.end()) << played.clip;
        EXPECT_TRUE(played.oneShot);
        EXPECT_FLOAT_EQ(played.volume, c.volume);
        engine::AudioSource* expected = c.secondary ? manager->IncreasingSource() : manager->StandardSource();
        // The volume is written to the source and stays there after the play, which is why a later
        // play can change the loudness of one that is still sounding.
        EXPECT_FLOAT_EQ(expected->volume, c.volume);
        EXPECT_EQ(played.source, expected->Owner().Path());
    }
}

TEST_F(AudioManagerTest, RandomPicksReachEveryClipOfTheList) {
    manager->Initialize();
    std::set<std::string> heard;
    // With an even pick among three clips, the chance that 200 draws miss one is about 3 *
    // (2/3)^200, or 2e-35, so a failure here means a clip cannot be reached.
    for (int i = 0; i < 200; ++i) manager->PlayCashAudio();
    for (const auto& record : audio.History()) heard.insert(record.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"cash_1", "cash_2", "cash_3"}));
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndNoSourceVolumeChanges) {
    manager->Initialize();
    // 0.42 is a volume no play method sets, so any write to a source would show.
    manager->StandardSource()->volume = 0.42f;
    manager->IncreasingSource()->volume = 0.42f;
    manager->IncreasingSource()->pitch = 1.0f;
    // The flag is changed after Initialize() and UpdateAudioStates() is not called: the play
    // methods have to look at the setting themselves on each call.
    DataManager::SetSound(false);
    manager->PlayPopAudio();
    manager->PlayUIButtonClick();
    manager->PlayKeypadAudio();
    manager->PlayCashAudio();
    manager->PlayCheckoutAudio();
    manager->PlayBipAudio();
    manager->PlayCompleteAudio();
    manager->PlayInteractAudio();
    manager->PlayCoinAudio();
    manager->Play(manager->pop, 0.9f);
    manager->PlaySecondary(manager->pop, 0.9f);
    manager->PlayWithPitch(manager->pop, 1.5f);
    // A frame runs before the checks, so a play that was merely put off would still be caught.
    Frames(1);
    EXPECT_TRUE(audio.History().empty());
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_FLOAT_EQ(manager->StandardSource()->volume, 0.42f);
    EXPECT_FLOAT_EQ(manager->IncreasingSource()->volume, 0.42f);
    EXPECT_FLOAT_EQ(manager->IncreasingSource()->pitch, 1.0f);
}

TEST_F(AudioManagerTest, QuickOneShotsOverlapAndTheLaterVolumeHoldsForBoth) {
    manager->Initialize();
    manager->PlayCheckoutAudio();  // volume 1
    manager->PlayCashAudio();      // volume 0.25, same source
    Frames(1);
    // Both tones last 0.2 s, so they are still sounding after one frame. A one-shot follows its
    // source's current volume, so the checkout sound, started at 1, drops to 0.25 when the cash
    // sound sets that on the shared source.
    const auto voices = audio.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
}

TEST_F(AudioManagerTest, SoundOffMutesOneShotsAlreadyPlaying) {
    manager->Initialize();
    // Three seconds, so the voice cannot simply have ended before the last check.
    manager->Play(Tone("long", 3.0), 1.0f);
    Frames(1);
    DataManager::SetSound(false);
    manager->UpdateAudioStates();
    Frames(1);
    // The voice is muted through its mixer group, not stopped: it is still listed, and its gain is
    // exactly 0 rather than the 0.0001 that -80 dB works out to.
    ASSERT_EQ(audio.Voices().size(), 1u);
    EXPECT_EQ(audio.Voices()[0].gain, 0.0f);
}

TEST_F(AudioManagerTest, PitchStaysOnTheSecondarySource) {
    manager->Initialize();
    manager->PlayWithPitch(manager->coinAudio, 1.5f);
    manager->PlayCoinAudio();
    ASSERT_EQ(audio.History().size(), 2u);
    // PlayCoinAudio() does not reset the pitch left by PlayWithPitch(), so a caller that needs
    // normal pitch on this source has to set it again.
    EXPECT_FLOAT_EQ(audio.History()[1].pitch, 1.5f);
}

TEST_F(AudioManagerTest, AnEmptyListOrAMixerWithoutItsGroupsIsLoggedNotFatal) {
    // Both changes come before Initialize(), which does the routing and has to cope with a mixer
    // that lacks the groups.
    manager->keypadAudios.clear();
    manager->masterMixer = std::make_shared<engine::AudioMixer>("Bare");
    engine::LogCapture log;
    manager->Initialize();
    EXPECT_TRUE(log.Contains("no \"Music\" or \"Sound Effects\" group"));
    manager->PlayKeypadAudio();
    EXPECT_TRUE(log.Contains("keypadAudios list is empty"));
    manager->PlayBipAudio();  // still plays, unrouted
    // The one record is the bip, so the keypad call with its empty list played nothing.
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_EQ(audio.History()[0].group, "");
}

// There is no AudioManager here, so the volume changes come from the controller reacting to the
// saved sound setting.
class AudioSourceControllerTest : public testing_support::EngineTest {
protected:
    AudioSourceControllerTest() : audio(E().AddService(std::make_unique<engine::AudioService>())) {}
    // A looping source authored at `volume`, switched on.
    AudioSourceController& Looping(float volume) {
        engine::SceneObject& object = E().CreateObject("Music");
        // Built while inactive, so that the components wake with the clip, loop flag and volume in
        // place. The controller takes the volume it finds as the one to fade back to, so a late
        // assignment would be missed.
        object.SetActive(false);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = Tone("music_loop", 2.0);
        source.loop = true;
        source.volume = volume;
        auto& controller = object.AddComponent<AudioSourceController>();
        object.SetActive(true);
        return controller;
    }
    // Frames until the fade ends; how many it took.
    int FadeFrames(AudioSourceController& controller) {
        int frames = 0;
        // The cap turns a fade that never ends into a failed check instead of a hang. With no fade
        // running the result is 0.
        while (controller.IsFading() && frames < 10000) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    engine::AudioService& audio;
};

TEST_F(AudioSourceControllerTest, PlaysAtItsAuthoredVolumeWithSoundOn) {
    auto& controller = Looping(0.6f);
    EXPECT_TRUE(controller.Source()->IsPlaying());
    EXPECT_FLOAT_EQ(controller.Source()->volume, 0.6f);
    EXPECT_FLOAT_EQ(controller.DefaultVolume(), 0.6f);
}

TEST_F(AudioSourceControllerTest, StartsSilentWithSoundOffAndFadesUpToItsVolume) {
    // Sound is off before the source wakes: the loop still starts, but at volume 0, so that
    // switching sound on has only the volume to raise.
    DataManager::SetSound(false);
    auto& controller = Looping(0.6f);
    engine::AudioSource* source = controller.Source();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->volume, 0.0f);

    DataManager::SetSound(true);
    EXPECT_EQ(source->volume, 0.0f);  // the first step is on the next frame
    Frames(1);
    EXPECT_GT(source->volume, 0.0f);
    EXPECT_LT(source->volume, 0.6f);
    const int frames = FadeFrames(controller);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_LT(frames, 90);  // under a second and a half at 60 frames a second
}

TEST_F(AudioSourceControllerTest, FadesOutWhenSoundGoesOffAndTurnsBackFromWhereItIs) {
    auto& controller = Looping(0.8f);
    engine::AudioSource* source = controller.Source();
    DataManager::SetSound(false);
    // Five frames are about 0.08 s, enough to be part of the way down but not at the bottom.
    Frames(5);
    const float reached = source->volume;
    EXPECT_LT(reached, 0.8f);
    EXPECT_GT(reached, 0.0f);

    DataManager::SetSound(true);  // the running fade stops; the new one starts from `reached`
    Frames(1);
    // A fade that started over from silence would show here as a drop below `reached`.
    EXPECT_GT(source->volume, reached);
    FadeFrames(controller);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);

    DataManager::SetSound(false);
    FadeFrames(controller);
    EXPECT_EQ(source->volume, 0.0f);
    // Fading out leaves the loop running at volume 0, so a later fade in needs no new Play().
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceControllerTest, SwitchedOffItStopsListensNoMoreAndKeepsItsAuthoredVolume) {
    DataManager::SetSound(false);
    auto& controller = Looping(0.5f);
    engine::AudioSource* source = controller.Source();
    controller.Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // The change arrives while the object is off and must not start a fade on it. The new setting
    // is picked up on the next activation instead.
    DataManager::SetSound(true);
    Frames(3);
    EXPECT_FALSE(controller.IsFading());

    controller.Owner().SetActive(true);
    // The source was silent when it was switched off. Had that 0 been taken as the authored volume
    // on the way back, the music would stay silent from then on.
    EXPECT_FLOAT_EQ(controller.DefaultVolume(), 0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceControllerTest, DisabledMidFadeTheFadeStopsAndTheAuthoredVolumeStays) {
    auto& controller = Looping(0.8f);
    engine::AudioSource* source = controller.Source();
    DataManager::SetSound(false);
    Frames(3);
    // Checked first, since disabling the controller after the fade had ended would prove nothing.
    ASSERT_TRUE(controller.IsFading());
    controller.SetEnabled(false);  // the component alone; its object stays on
    EXPECT_FALSE(controller.IsFading());
    // Sound is still off here, yet the volume is the authored 0.8: disabling gives that back
    // instead of leaving the half-faded value, which the next enable would take for the authored
    // one.
    Frames(30);
    EXPECT_FLOAT_EQ(source->volume, 0.8f) << "nothing fades it further";

    DataManager::SetSound(true);
    controller.SetEnabled(true);
    EXPECT_FLOAT_EQ(controller.DefaultVolume(), 0.8f) << "not a faded volume";
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    // Two frames of fading out and then a turn back, to show that the fade cut off by disabling
    // left nothing behind that blocks new ones.
    DataManager::SetSound(false);
    Frames(2);
    DataManager::SetSound(true);
    FadeFrames(controller);
    EXPECT_FLOAT_EQ(source->volume, 0.8f) << "a later fade still runs to its end";
}

TEST(SoundContentTest, TheMixerAssetExposesBothVolumes) {
    auto mixer = MasterMixer();
    ASSERT_TRUE(mixer);
    // A second call returns the same mixer, so a volume set by one user of it is heard by the
    // others.
    EXPECT_EQ(mixer, MasterMixer());
    // These are the names AudioManagerTest gives its own mixer, so the tests above stand for the
    // real asset. The comparison fixes the order too.
    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"Music_Volume", "Sound_Volume"}));
    EXPECT_FALSE(mixer->FindMatchingGroups("Music").empty());
    EXPECT_FALSE(mixer->FindMatchingGroups("Sound Effects").empty());
}

}  // namespace
