/*
 * Decodes a WAV image in one pass over its chunks, then converts the samples to 16 bits. The walk
 * collects the format fields and stops at the data chunk, so the format has to come before the
 * data. Layout, encoding and frame count are checked after the walk, and the sample loop relies on
 * those checks for its sizes and divisors. Failures return early with an error text and no clip.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Joins the bytes low end first, whatever the host's byte order or the pointer's alignment: 44 AC
// 00 00 in hex gives 0xAC44, which is 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::int16_t FromFloat(float value) {
    // std::clamp passes a NaN through, and std::lround has no defined result for one, so it
    // becomes silence here. Finite values scale evenly on both sides: 1 gives 32767, -1 gives
    // -32767 and 0.5 gives 16384.
    if (!std::isfinite(value)) return 0;
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    WavDecodeResult result;
    // The size test comes first so that both comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        result.error = "not a RIFF/WAVE file";
        return result;
    }

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t declaredDataSize = 0;

    std::size_t offset = 12;
    // A chunk needs 8 bytes for its id and size; a shorter tail is ignored.
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t bodyStart = offset + 8;
        const std::size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                result.error = "format chunk too short";
                return result;
            }
            const std::uint8_t* body = chunk + 8;
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            bits = ReadU16(body + 14);
            // The sub-format starts 24 bytes into the body and is read only when the full 40-byte
            // form is present. Otherwise the extensible tag stays and is rejected below as an
            // unsupported encoding.
            if (format == kFormatExtensible && size >= 40 && available >= 40)
                format = ReadU16(body + 24);  // the sub-format GUID starts with the plain format tag
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            declaredDataSize = size;
            dataSize = std::min<std::size_t>(size, available);  // a cut file keeps what it has
            break;
        }
        // Chunks are padded to an even size.
        const std::size_t next = bodyStart + static_cast<std::size_t>(size) + (size & 1u);
        // Where size_t has 32 bits, a huge chunk size can wrap the sum round; without this stop
        // the walk could go backwards and repeat.
        if (next <= offset) break;
        offset = next;
    }

    if (!haveFormat) {
        result.error = "no format chunk";
        return result;
    }
    if (!data) {
        result.error = "no data chunk";
        return result;
    }
    if (channels == 0 || channels > 8 || rate < 1000 || rate > 384000) {
        result.error = "unsupported layout (" + std::to_string(channels) + " channels at " +
                       std::to_string(rate) + " Hz)";
        return result;
    }
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == kFormatFloat && bits == 32;
    if (!pcm && !floating) {
        result.error =
            "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return result;
    }

    const std::size_t bytesPerSample = bits / 8u;
    const std::size_t frameBytes = bytesPerSample * channels;
    // The division drops a partial last frame: 16-bit stereo has 4-byte frames, so 4099 bytes give
    // 1024 frames and 3 bytes are left out. The divisor cannot be zero, since channels and bits
    // were checked above.
    const std::size_t frames = dataSize / frameBytes;
    if (frames == 0) {
        result.error = declaredDataSize == 0 ? "the data chunk is empty"
                                             : "the data chunk holds less than one sample frame";
        return result;
    }
    if (declaredDataSize > dataSize)
        result.warning = "the data chunk claims " + std::to_string(declaredDataSize) +
                         " bytes but the file holds " + std::to_string(dataSize) + "; the clip is cut short";

    AudioClipData clip;
    clip.name = std::move(name);
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    clip.samples.resize(frames * channels);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const std::uint8_t* s = data + i * bytesPerSample;
        std::int16_t value = 0;
        if (floating) {
            float f;
            std::memcpy(&f, s, 4);
            value = FromFloat(f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            value = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) << 8);
        } else if (bits == 16) {
            value = static_cast<std::int16_t>(ReadU16(s));
        } else if (bits == 24) {
            value = static_cast<std::int16_t>(ReadU16(s + 1));  // keep the top 16 of 24 bits
        } else {
            // The high half of a little-endian 32-bit sample is in its last two bytes.
            value = static_cast<std::int16_t>(ReadU16(s + 2));
        }
        clip.samples[i] = value;
    }
    result.clip = std::move(clip);
    return result;
}

}  // namespace engine
