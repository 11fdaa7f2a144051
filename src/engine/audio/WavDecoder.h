#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct WavDecodeResult {
    std::optional<AudioClipData> clip;
    std::string error;    // why it failed, empty on success
    std::string warning;  // what was wrong but could be read around (a cut-short file)
};

// Reads a RIFF/WAVE file held in memory: PCM 8, 16, 24 or 32-bit, or 32-bit float, any channel count,
// into signed 16-bit samples. Truncated data chunks keep the whole frames they hold (with a warning); an
// empty one, or anything else it cannot read, is an error, never a throw.
WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace engine
