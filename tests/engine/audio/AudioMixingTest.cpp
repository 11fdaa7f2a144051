// Mixer groups and parameters, sources and their voices on the recording backend.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Follows volume from decibel settings through a tree of mixer groups to the gain of each playing
// voice. Tone makes clips in memory with a chosen length, so the tests know when a voice must end
// without reading files. The mixer tests need no engine. The AudioSourceTest fixture wires one
// source to one exposed group; its tests play clips, change the source or the mixer, step frames
// and then read the service's voices and history.
AudioClip Tone(const char* name, double seconds) {
    // At 22050 samples a second and one channel, 0.5 s becomes 11025 samples.
    return AudioClip::FromSamples(name, 22050, 1,
                                  std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050), 1000));
}

TEST(AudioMixerTest, DecibelsBecomeGainsAndMinusEightyIsSilence) {
    // The gain is 10^(dB/20), so -20 dB gives 0.1. At -79.9 dB the gain is 1.0116e-4, just more
    // than the tolerance away from 0, so cutting to silence too early would fail. NaN counts as
    // silence.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-79.9f, 1.0116e-4f},
        {-80.0f, 0.0f}, {-200.0f, 0.0f},  {NAN, 0.0f},
    };
    for (auto [db, gain] : cases) {
        SCOPED_TRACE(db);
        EXPECT_NEAR(AudioMixer::DecibelsToGain(db), gain, 1e-4f);
    }
}

TEST(AudioMixerTest, ParametersDriveTheirGroupAndEveryGroupBelowIt) {
    AudioMixer mixer("Test");
    auto music = mixer.AddGroup("Music");
    auto effects = mixer.AddGroup("Sound Effects");
    // UI hangs below Sound Effects, while the other two groups sit directly under Master.
    auto ui = mixer.AddGroup("UI", effects.get());
    mixer.ExposeParameter("Music_Volume", *music);
    mixer.ExposeParameter("Sound_Volume", *effects);

    EXPECT_EQ(ui->Path(), "Master/Sound Effects/UI");
    // The search brings the group below along as well, with the named group first, so front()
    // gives the group that was asked for.
    ASSERT_EQ(mixer.FindMatchingGroups("Sound Effects").size(), 2u);
    EXPECT_EQ(mixer.FindMatchingGroups("Sound Effects").front(), effects);
    EXPECT_EQ(mixer.FindMatchingGroups("Music").front(), music);
    EXPECT_TRUE(mixer.FindMatchingGroups("Voices").empty());

    // Silence on the parent must reach the child as exactly 0, while the sibling keeps exactly 1.
    EXPECT_TRUE(mixer.SetFloat("Sound_Volume", -80.0f));
    EXPECT_EQ(ui->Gain(), 0.0f);
    EXPECT_EQ(music->Gain(), 1.0f);
    // Starts at a value the mixer doesn't hold, so the check below proves that GetFloat wrote to
    // it.
    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("Sound_Volume", value));
    EXPECT_EQ(value, -80.0f);

    EXPECT_TRUE(mixer.SetFloat("Music_Volume", -500.0f));  // clamped
    EXPECT_TRUE(mixer.GetFloat("Music_Volume", value));
    EXPECT_EQ(value, AudioMixer::kMinDecibels);

    LogCapture log;
    // A name that was not exposed and a NaN are both refused with one warning each. The earlier
    // clamped value survives, whereas a value merely out of range is accepted and clamped.
    EXPECT_FALSE(mixer.SetFloat("Master_Volume", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("Music_Volume", NAN));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    EXPECT_TRUE(mixer.GetFloat("Music_Volume", value));
    EXPECT_EQ(value, AudioMixer::kMinDecibels);
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    // The service is added before the source is created, and the reference stays bound to it for
    // the whole test.
    AudioSourceTest() : audio(E().AddService(std::make_unique<AudioService>())) {
        auto group = mixer.AddGroup("Sound Effects");
        mixer.ExposeParameter("Sound_Volume", *group);
        source = &E().CreateObject("Speaker").AddComponent<AudioSource>();
        source->outputAudioMixerGroup = group;
    }
    // at() throws when there is no such voice, so a missing voice fails the test instead of
    // reading past the end.
    float GainOfVoice(std::size_t i) { return audio.Voices().at(i).gain; }

    AudioService& audio;
    AudioMixer mixer;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndTheLatestVolumeAppliesToAll) {
    source->volume = 1.0f;
    source->PlayOneShot(Tone("a", 1.0));
    // Volume is live: after a frame both voices have 0.25, also the one started at 1.0. The
    // history keeps the volume each shot started with.
    source->volume = 0.25f;
    source->PlayOneShot(Tone("b", 1.0));
    Frames(1);
    ASSERT_EQ(audio.VoiceCount(), 2u);
    EXPECT_FLOAT_EQ(GainOfVoice(0), 0.25f);
    EXPECT_FLOAT_EQ(GainOfVoice(1), 0.25f);
    ASSERT_EQ(audio.History().size(), 2u);
    EXPECT_EQ(audio.History()[0].clip, "a");
    EXPECT_FLOAT_EQ(audio.History()[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.History()[1].volume, 0.25f);
    EXPECT_EQ(audio.History()[1].source, "Speaker");
    EXPECT_EQ(audio.History()[1].group, "Master/Sound Effects");
    EXPECT_TRUE(audio.History()[1].oneShot);
}

TEST_F(AudioSourceTest, VoicesLastAsLongAsTheirClipAtItsPitch) {
    source->PlayOneShot(Tone("half", 0.5));
    // Pitch is fixed when a shot starts, unlike volume. "half" keeps pitch 1 and ends at 0.5 s,
    // "fast" ends at 0.25 s, so the checks at 0.2, 0.3 and 0.55 s see two, one and no voices.
    source->pitch = 2.0f;
    source->PlayOneShot(Tone("fast", 0.5));  // twice as fast: 0.25 s
    RunFor(0.2);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    RunFor(0.1);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    RunFor(0.25);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayReplacesItsOwnVoiceLoopsUntilStoppedAndLeavesOneShots) {
    source->clip = Tone("loop", 0.1);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone("shot", 5.0));
    source->Play();  // restarts the loop, keeps the one-shot
    RunFor(1.0);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    // Stop ends the one-shot too, though it had more than three seconds left; a second Play spares
    // it.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, AMutedGroupSilencesVoicesAlreadyPlaying) {
    source->clip = Tone("loop", 1.0);
    source->loop = true;
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(GainOfVoice(0), 1.0f);
    mixer.SetFloat("Sound_Volume", -80.0f);
    // The new group gain reaches a voice that is already playing when the next frame runs.
    Frames(1);
    EXPECT_EQ(GainOfVoice(0), 0.0f);
    EXPECT_TRUE(source->IsPlaying());  // muted, not stopped
    mixer.SetFloat("Sound_Volume", 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(GainOfVoice(0), 1.0f);
}

TEST_F(AudioSourceTest, SwitchedOffOrDestroyedSourcesFallSilent) {
    LogCapture log;
    source->Owner().SetActive(false);
    source->PlayOneShot(Tone("a", 1.0));
    EXPECT_TRUE(log.Contains("Cannot play a disabled audio source"));
    EXPECT_EQ(audio.VoiceCount(), 0u);

    source->Owner().SetActive(true);
    source->clip = Tone("loop", 1.0);
    source->loop = true;
    source->Play();
    // Disabling ends the voice at once, with no frame in between.
    source->SetEnabled(false);
    EXPECT_EQ(audio.VoiceCount(), 0u);

    source->SetEnabled(true);
    source->Play();
    // The source is gone after this call, so the pointer must not be used again; only the service
    // is asked.
    E().DestroyNow(&source->Owner());
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopsCarryOverToANewBackendAndOneShotsEnd) {
    source->clip = Tone("loop", 1.0);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone("shot", 1.0));
    // The count is checked without stepping a frame: the swap itself moves the loop over and drops
    // the one-shot.
    audio.SetBackend(std::make_unique<NullAudioBackend>());
    ASSERT_EQ(audio.VoiceCount(), 1u);
    EXPECT_EQ(audio.Voices().front().clip, "loop");
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, EmptyClipsPlayNothing) {
    LogCapture log;
    source->PlayOneShot(AudioClip());
    // No clip was ever assigned to the source, so Play has nothing to start.
    source->Play();
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_TRUE(log.Contains("PlayOneShot was called without a clip"));
}

}  // namespace
