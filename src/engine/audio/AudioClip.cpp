#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Clips are assets: loaded once per process and shared by every source that plays them. A name that
// failed to load is remembered too, so a missing file is reported once, not on every play.
std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> cache;
    return cache;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

}  // namespace

const std::string& AudioClip::Name() const {
    static const std::string kNone;
    return _data ? _data->name : kNone;
}

AudioClip AudioClip::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return AudioClip(it->second);

    std::shared_ptr<const AudioClipData> loaded;
    if (!IsSafeName(name)) {
        Log::Error("Audio clip name \"" + std::string(name) + "\" is not a file name under audio/");
    } else {
        const auto path = Resources::Resolve("audio/" + std::string(name) + ".wav");
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in) {
            Log::Error("Audio clip \"" + std::string(name) + "\" not found (audio/" + std::string(name) +
                       ".wav)");
        } else {
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            auto decoded = DecodeWav(bytes, std::string(name));
            if (decoded.clip) {
                loaded = std::make_shared<const AudioClipData>(std::move(*decoded.clip));
            } else {
                Log::Error("Audio clip \"" + std::string(name) + "\" cannot be read: " + decoded.error);
            }
        }
    }
    cache.emplace(std::string(name), loaded);
    return AudioClip(loaded);
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<std::int16_t> samples) {
    auto data = std::make_shared<AudioClipData>();
    data->name = std::move(name);
    data->sampleRate = sampleRate > 0 ? sampleRate : 22050;
    data->channels = channels > 0 ? channels : 1;
    data->samples = std::move(samples);
    return AudioClip(std::move(data));
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
