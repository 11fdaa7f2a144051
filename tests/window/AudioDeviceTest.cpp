// The sound device backend, on SDL's file-writing driver: what the mixer plays really reaches the output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/audio/SdlMixerBackend.h"

using engine::AudioClip;
using engine::platform::SdlMixerBackend;

namespace {

// Mono square wave at 22050 Hz whose sign flips every 25 samples, so one period is 50 samples, or
// 441 Hz. Its peak is 12000 at full gain; 0.15 seconds truncates to 3307 samples.
AudioClip Square(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 12000 : -12000;
    return AudioClip::FromSamples("square", 22050, 1, std::move(samples));
}

class AudioDeviceTest : public ::testing::Test {
protected:
    // SDL picks its driver from the environment when audio is opened, so both variables are set
    // here, before a test body constructs its backend. The process id keeps concurrently running
    // test processes off each other's file.
    AudioDeviceTest()
        : file(std::filesystem::temp_directory_path() /
               ("fryday-audio-" + std::to_string(::getpid()) + ".raw")) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDeviceTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file);
    }
    // The peak of the 16-bit output written so far.
    int OutputPeak() const {
        // A file that can't be opened yields no bytes and a peak of 0.
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Joins low byte first: E0 2E becomes 0x2EE0, or 12000. Without the unsigned casts, a
            // low byte such as E0 would sign-extend and overwrite the high one.
            const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }
    std::filesystem::path file;
};

TEST_F(AudioDeviceTest, AVoiceReachesTheOutputAtItsGainAndEndsWithItsClip) {
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.IsOpen());
        EXPECT_EQ(backend.Driver(), "disk");
        const auto voice = backend.Start(Square(0.15), 1.0f, 1.0f, false);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(backend.IsPlaying(voice));
        // Polls for at most about two seconds, so a voice that never ends fails the check below
        // instead of hanging.
        for (int i = 0; i < 100 && backend.IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(backend.IsPlaying(voice));
    }
    // Read after the inner scope has destroyed the backend. The bound sits below the clip's 12000
    // rather than demanding an exact level.
    EXPECT_GT(OutputPeak(), 8000);
}

TEST_F(AudioDeviceTest, AMutedVoiceWritesSilence) {
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.IsOpen());
        // Looping keeps the voice alive until Stop; the samples still swing to 12000, so only the
        // zero gain can silence them.
        const auto voice = backend.Start(Square(1.0), 0.0f, 1.0f, true);
        ASSERT_NE(voice, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(backend.IsPlaying(voice));  // looping, muted
        backend.Stop(voice);
        EXPECT_FALSE(backend.IsPlaying(voice));
    }
    EXPECT_EQ(OutputPeak(), 0);
}

// Doesn't use the fixture, so it sets and clears the driver variable itself, around the backend's
// whole lifetime.
TEST(AudioDeviceFallbackTest, WithoutAUsableDriverItFallsBackToTheDummyOne) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlMixerBackend backend;
        EXPECT_TRUE(backend.IsOpen());
        EXPECT_EQ(backend.Driver(), "dummy");
        EXPECT_NE(backend.Start(Square(0.1), 1.0f, 2.0f, false), 0u);
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
