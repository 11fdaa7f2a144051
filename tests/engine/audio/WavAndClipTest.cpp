// Decoding clips and the clips the game ships.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Builds WAV files byte by byte in memory and checks what DecodeWav makes of them, then loads
// clips by name from disk, including the ones the game ships. The Put functions append to one
// growing buffer with the low byte first, so 22050 (0x5622) is written as 22 56 00 00, and Wav
// puts the chunks together in file order. The AudioClip tests share the assets root and the clip
// cache with the whole process, so the test that changes them has to restore the root and clear
// the cache.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Low byte first, like the 32-bit writer: 16 becomes 10 00 in hex.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so a tag must have at least four; that is why
// "fmt " carries a space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A WAV file with the given format and raw sample bytes; `declaredData` overrides the data chunk's size.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data,
                              long declaredData = -1, bool extraChunk = false) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size is left at 0, so the decoder has to get by without it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (extraChunk) {  // an odd-sized chunk before the format: must be skipped with its pad byte
        PutTag(b, "LIST");
        // The declared size is 3 although four bytes follow: the pad byte is not counted. A
        // decoder that steps on by 3 would land on the pad byte and miss the format chunk.
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});
    }
    PutTag(b, "fmt ");
    // The six fields that follow take 2+2+4+4+2+2 = 16 bytes.
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second: 44100 * 2 * 16 / 8 = 176400. Multiplying before dividing keeps sample
    // sizes below a byte from becoming 0 too early.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    PutTag(b, "data");
    // A negative value means the true size. Others are written as given, so a test can claim more
    // than it supplies; 0xFFFFFFFF stays positive only where long is wider than 32 bits.
    Put32(b, declaredData < 0 ? static_cast<std::uint32_t>(data.size())
                              : static_cast<std::uint32_t>(declaredData));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<std::uint8_t> FloatBytes(std::vector<float> values) {
    std::vector<std::uint8_t> out(values.size() * 4);
    // Copies the floats as they lie in memory, which matches the file's byte order on a
    // little-endian machine.
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

TEST(WavDecoderTest, ReadsEveryEncodingIntoSixteenBitSamples) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // 8-bit samples are centred on 128, so 255 becomes (255 - 128) * 256 = 32512 and 0 becomes
    // -32768. The 24-bit sample 0x123411 loses its low byte and gives 0x1234. Floats are scaled by
    // 32767 and rounded, so 0.5 gives 16384 and -1 gives -32767, while 2.0 is clamped to 32767.
    // The cut file claims 100 bytes but holds 5: two whole frames are kept and the odd byte is
    // dropped.
    const std::vector<Case> cases = {
        {"16-bit mono", Wav(1, 1, 22050, 16, {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80}), 1, {0, 32767, -32768}},
        {"8-bit unsigned", Wav(1, 1, 22050, 8, {128, 255, 0}), 1, {0, 32512, -32768}},
        {"24-bit keeps the top bits",
         Wav(1, 1, 22050, 24, {0x11, 0x34, 0x12, 0x00, 0x00, 0x80}),
         1,
         {0x1234, -32768}},
        {"32-bit float, clamped",
         Wav(3, 1, 22050, 32, FloatBytes({0.5f, -1.0f, 2.0f})),
         1,
         {16384, -32767, 32767}},
        {"stereo interleaved", Wav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0, 4, 0}), 2, {1, 2, 3, 4}},
        {"a chunk before the format", Wav(1, 1, 8000, 16, {5, 0}, -1, true), 1, {5}},
        {"a cut file keeps whole frames", Wav(1, 1, 22050, 16, {1, 0, 2, 0, 3}, 100), 1, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = DecodeWav(c.file, "clip");
        // Must stop here on failure, since the lines below read through the clip.
        ASSERT_TRUE(result.clip) << result.error;
        EXPECT_EQ(result.clip->channels, c.channels);
        EXPECT_EQ(result.clip->samples, c.samples);
        EXPECT_EQ(result.clip->name, "clip");
    }
}

TEST(WavDecoderTest, RefusesWhatItCannotRead) {
    // Written by hand because Wav always adds a format chunk. Its data chunk is valid, with 2
    // bytes, so the missing format is the one thing wrong.
    std::vector<std::uint8_t> noFormat = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                          'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   0};
    // A stereo 16-bit frame takes 4 bytes, so 2 bytes of data hold none. The last row claims 4 GB
    // with nothing behind it and must be refused like an empty chunk, not cut short.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"not RIFF", std::vector<std::uint8_t>(64, 'x')},
        {"no format chunk", noFormat},
        {"ADPCM", Wav(2, 1, 22050, 4, {1, 2, 3, 4})},
        {"no channels", Wav(1, 0, 22050, 16, {1, 2})},
        {"absurd rate", Wav(1, 1, 10, 16, {1, 2})},
        {"empty data chunk", Wav(1, 1, 22050, 16, {})},
        {"less than one frame of data", Wav(1, 2, 22050, 16, {1, 2})},
        {"empty data chunk claiming 4 GB", Wav(1, 1, 22050, 16, {}, 0xFFFFFFFF)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        auto result = DecodeWav(bytes, "bad");
        // A refusal has two halves: no clip, and an error text that says why.
        EXPECT_FALSE(result.clip);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(WavDecoderTest, ADataChunkLongerThanTheFileIsReadShortWithAWarning) {
    // Four bytes are really there, so two samples come back. The clip is still usable, and the
    // shortfall is reported as a warning, not an error.
    const auto result = DecodeWav(Wav(1, 1, 22050, 16, {1, 0, 2, 0}, 0x7FFFFFFF), "cut");
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->samples, (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(result.warning,
              "the data chunk claims 2147483647 bytes but the file holds 4; the clip is cut short");
    // A chunk with its true size must give no warning, or every good file would cause one.
    EXPECT_TRUE(DecodeWav(Wav(1, 1, 22050, 16, {1, 0}), "whole").warning.empty());
}

// Clip paths that are not plain files: a pipe must not hang the boot, a folder or a giant must not
// break anything; each is skipped with a line naming the file.
TEST(AudioClipTest, PathsThatAreNotPlainFilesAreSkippedWithALineNamingThem) {
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("fryday-clips-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Makes a folder whose name ends like a clip, and the audio folder above it on the way.
    fs::create_directories(root / "audio" / "folder.wav");
    // Nobody writes to this pipe, so a plain blocking open for reading would wait forever. The
    // loader has to look at the kind of file first.
    ASSERT_EQ(mkfifo((root / "audio" / "pipe.wav").c_str(), 0600), 0);
    {
        std::ofstream giant(root / "audio" / "giant.wav", std::ios::binary);
        // Writing one byte at the last position gives a file of 65 MiB, one above the limit,
        // without writing all of it. The block closes the stream so the size is final before
        // loading.
        giant.seekp((65 << 20) - 1);
        giant.put('x');
    }
    {
        const auto cut = Wav(1, 1, 22050, 16, {1, 0, 2, 0}, 1000);
        std::ofstream(root / "audio" / "cut.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    // The root is kept to be put back at the end, as later tests load the game's own clips through
    // it.
    const fs::path previous = Resources::AssetsRoot();
    Resources::SetAssetsRoot(root);
    // Clips are cached by name, so an earlier result could otherwise be returned without touching
    // these files.
    AudioClip::ClearCache();
    {
        LogCapture log;
        EXPECT_FALSE(AudioClip::Load("pipe"));
        EXPECT_TRUE(
            log.Contains("Audio clip \"pipe\" cannot be read (audio/pipe.wav): it is not a regular file"));
        EXPECT_FALSE(AudioClip::Load("folder"));
        EXPECT_TRUE(log.Contains("(audio/folder.wav): it is a folder, not a file"));
        EXPECT_FALSE(AudioClip::Load("giant"));
        EXPECT_TRUE(log.Contains("(audio/giant.wav): it is larger than 64 MiB"));
        // A short data chunk is the one case here that still gives a clip, along with its log
        // line.
        EXPECT_TRUE(AudioClip::Load("cut"));
        EXPECT_TRUE(log.Contains("Audio clip \"cut\" (audio/cut.wav): the data chunk claims 1000 bytes"));
    }
    Resources::SetAssetsRoot(previous);
    // Cleared again so that nothing loaded from the temporary folder is handed to a later test.
    AudioClip::ClearCache();
    fs::remove_all(root);
}

TEST(AudioClipTest, LoadsByNameOnceAndSharesTheData) {
    AudioClip first = AudioClip::Load("pop");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Name(), "pop");
    // A second load by the same name must compare equal to the first.
    EXPECT_EQ(first, AudioClip::Load("pop"));
    EXPECT_GT(first.Length(), 0.02);
}

TEST(AudioClipTest, MissingOrUnsafeNamesGiveNoClipAndALogLine) {
    // Each bad name is logged once, so the counts below depend on what was loaded before; this
    // starts afresh.
    AudioClip::ClearCache();
    LogCapture log;
    // A missing clip, a path that climbs out of the folder, an absolute path and an empty name:
    // one error each, four in all.
    for (const char* name : {"no_such_clip", "../Game Resources/Notifications", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AudioClip::Load(name));
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 4);
    // Reported once per name, not on every load.
    EXPECT_FALSE(AudioClip::Load("no_such_clip"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 4);
}

// The clips the game plays: mono 22.05 kHz, audible, and normalised below full scale so none clips.
TEST(ShippedClipsTest, AreMonoNormalisedAndNeverClip) {
    struct Case {
        const char* name;
        double minLength, maxLength;
    };
    // Shortest and longest length allowed, in seconds. Short sounds have tight upper limits, while
    // the two long clips must last at least 3 or 4 seconds.
    const std::vector<Case> clips = {
        {"pop", 0.03, 0.3},      {"keypad_1", 0.03, 0.3},   {"keypad_2", 0.03, 0.3},
        {"keypad_3", 0.03, 0.3}, {"keypad_4", 0.03, 0.3},   {"cash_1", 0.1, 0.6},
        {"cash_2", 0.1, 0.6},    {"cash_3", 0.1, 0.6},      {"checkout", 0.3, 1.5},
        {"bip", 0.03, 0.3},      {"complete", 0.3, 1.5},    {"interact", 0.03, 0.3},
        {"coin", 0.1, 0.8},      {"music_loop", 4.0, 20.0}, {"kitchen_ambience", 3.0, 20.0},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        AudioClip clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip);
        const AudioClipData& data = *clip.Data();
        EXPECT_EQ(data.sampleRate, 22050);
        EXPECT_EQ(data.channels, 1);
        EXPECT_GE(clip.Length(), c.minLength);
        EXPECT_LE(clip.Length(), c.maxLength);
        int peak = 0;
        // Widened to int first, since -32768 has no positive counterpart in 16 bits.
        for (std::int16_t s : data.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The peak must lie between about a quarter and 98 percent of the full scale of 32767.
        EXPECT_LT(peak, 32000) << "too close to full scale";
        EXPECT_GT(peak, 8000) << "too quiet to hear over the music";
    }
}

}  // namespace
