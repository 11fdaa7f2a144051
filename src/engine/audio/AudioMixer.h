#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A bus of an audio mixer. Its volume, in decibels, applies to everything routed into it and into the
// groups below it; -80 dB and lower is silence.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return _name; }
    // "Master/Music".
    std::string Path() const;
    AudioMixerGroup* Parent() const { return _parent.get(); }
    float VolumeDb() const { return _volumeDb; }
    void SetVolumeDb(float db);
    // The linear gain of this group and every group above it.
    float Gain() const;

private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volumeDb = 0.0f;
};

// A mixer: a tree of groups under "Master", and named parameters exposed for scripts to set, each
// bound to one group's volume.
class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    explicit AudioMixer(std::string name = "Mixer");

    const std::string& Name() const { return _name; }
    AudioMixerGroup& Master() { return *_groups.front(); }
    // A new group under `parent` (the master group when null).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // Groups whose path contains `subPath` ("Music" finds "Master/Music"), in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    // Binds a parameter name to a group's volume.
    void ExposeParameter(std::string name, AudioMixerGroup& group);
    // Sets an exposed parameter (decibels, clamped to -80..20); false, with a logged warning, for a name
    // that is not exposed or a value that is not a number.
    bool SetFloat(std::string_view name, float value);
    // Reads an exposed parameter; false for a name that is not exposed.
    bool GetFloat(std::string_view name, float& value) const;
    std::vector<std::string> ExposedParameters() const;

    // 10^(dB/20), with -80 dB and below giving exactly 0.
    static float DecibelsToGain(float db);

private:
    struct Parameter {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::vector<Parameter> _parameters;
};

}  // namespace engine
