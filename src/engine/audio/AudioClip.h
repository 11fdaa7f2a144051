#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: interleaved signed 16-bit samples.
struct AudioClipData {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Length() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

// A handle to a sound clip. Clips are loaded by name from the assets folder ("pop" is audio/pop.wav)
// and shared: loading the same name twice gives the same data. An empty handle is "no clip"; playing
// it does nothing.
class AudioClip {
public:
    AudioClip() = default;

    // Loads audio/<name>.wav; a missing or unreadable file logs an error and gives an empty handle.
    static AudioClip Load(std::string_view name);
    // A clip made in code (tests, synthesised sounds).
    static AudioClip FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<std::int16_t> samples);
    // Forgets the loaded clips (tests that swap the assets folder).
    static void ClearCache();

    explicit operator bool() const { return static_cast<bool>(_data); }
    bool IsValid() const { return static_cast<bool>(_data); }
    // The clip's name, or "" for no clip.
    const std::string& Name() const;
    double Length() const { return _data ? _data->Length() : 0.0; }
    const AudioClipData* Data() const { return _data.get(); }

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a._data == b._data; }

private:
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : _data(std::move(data)) {}
    std::shared_ptr<const AudioClipData> _data;
};

}  // namespace engine
