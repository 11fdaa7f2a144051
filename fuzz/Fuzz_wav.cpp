// The WAV decoder: any bytes give a clip of whole frames or an error, never a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const engine::WavDecodeResult result = engine::DecodeWav(std::span(data, size), "fuzz");
    FUZZ_CHECK(result.clip.has_value() == result.error.empty());
    if (result.clip) {
        FUZZ_CHECK(result.clip->channels > 0);
        FUZZ_CHECK(result.clip->sampleRate > 0);
        FUZZ_CHECK(!result.clip->samples.empty());
        FUZZ_CHECK(result.clip->samples.size() % static_cast<std::size_t>(result.clip->channels) == 0);
        FUZZ_CHECK(result.clip->samples.size() <= size);
    }
    return 0;
}
