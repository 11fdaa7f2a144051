/*
 * Loads WAV files by name into shared, immutable clip data and hands out light AudioClip handles
 * to it. Load looks in the cache first, then checks the name, resolves and reads the file, decodes
 * it and stores the outcome, even when that is a failure. Failures are logged and yield an empty
 * clip instead of an exception, while FromSamples builds a clip directly and bypasses the cache.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>

#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/resources/FileReader.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Clips are assets: loaded once per process and shared by every source that plays them. A name that
// failed to load is remembered too, so a missing file is reported once, not on every play.
std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> cache;
    return cache;
}

// Refuses empty names, a leading slash, backslashes and any "..", even inside a word as in "a..b".
// Forward slashes further in are allowed, so clips may sit in subfolders.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

}  // namespace

const std::string& AudioClip::Name() const {
    // A static string, so the returned reference stays valid for an empty clip.
    static const std::string kNone;
    return _data ? _data->name : kNone;
}

AudioClip AudioClip::Load(std::string_view name) {
    auto& cache = Cache();
    // The entry may hold null from an earlier failure, which gives an empty clip without touching
    // the disk or logging again.
    if (auto it = cache.find(name); it != cache.end()) return AudioClip(it->second);

    std::shared_ptr<const AudioClipData> loaded;
    if (!IsSafeName(name)) {
        Log::Error("Audio clip name \"" + std::string(name) + "\" is not a file name under audio/");
    } else {
        const std::string file = "audio/" + std::string(name) + ".wav";
        const auto path = Resources::Resolve(file);
        std::string error;
        std::error_code ec;
        const std::optional<std::string> bytes =
            path.empty() ? std::nullopt : ReadRegularFile(path, kMaxAudioAssetBytes, error);
        if (!bytes) {
            // The existence test only chooses the wording: a file that is there but could not be
            // read also reports the reader's error. Passing ec keeps the test from throwing.
            Log::Error("Audio clip \"" + std::string(name) + "\" " +
                       (path.empty() || !std::filesystem::exists(path, ec)
                            ? "not found (" + file + ")"
                            : "cannot be read (" + file + "): " + error));
        } else {
            auto decoded =
                DecodeWav(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                          std::string(name));
            if (!decoded.warning.empty())
                Log::Warning("Audio clip \"" + std::string(name) + "\" (" + file + "): " + decoded.warning);
            if (decoded.clip) {
                loaded = std::make_shared<const AudioClipData>(std::move(*decoded.clip));
            } else {
                Log::Error("Audio clip \"" + std::string(name) + "\" cannot be read (" + file +
                           "): " + decoded.error);
            }
        }
    }
    // Reached on every outcome, so a null result is stored as well.
    cache.emplace(std::string(name), loaded);
    return AudioClip(loaded);
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<std::int16_t> samples) {
    auto data = std::make_shared<AudioClipData>();
    data->name = std::move(name);
    // A rate or channel count of zero or less falls back to 22050 Hz and mono.
    data->sampleRate = sampleRate > 0 ? sampleRate : 22050;
    data->channels = channels > 0 ? channels : 1;
    data->samples = std::move(samples);
    return AudioClip(std::move(data));
}

// Drops only the cache's share of the data, so clips still held elsewhere stay usable. Names that
// failed are tried again on the next Load.
void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace engine
