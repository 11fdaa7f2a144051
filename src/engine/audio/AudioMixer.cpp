/*
 * Keeps a tree of volume groups and turns their decibel levels into linear gain. Each group holds
 * a shared pointer to its parent, while the mixer's list holds the groups in creation order with
 * Master in front. An exposed parameter is a name bound to one of these groups, so setting it
 * changes the same level that the group's own setter changes. Gain is worked out on request by
 * walking up the parents, so a changed level needs no propagation.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : _name(std::move(name)), _parent(std::move(parent)) {}

std::string AudioMixerGroup::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void AudioMixerGroup::SetVolumeDb(float db) {
    // NaN or infinity leaves the old level in place; std::clamp would let a NaN through.
    if (!std::isfinite(db)) return;
    _volumeDb = std::clamp(db, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels);
}

float AudioMixerGroup::Gain() const {
    float gain = AudioMixer::DecibelsToGain(_volumeDb);
    // Levels in decibels add along the path, so linear gains multiply: -20 dB under a Master at
    // -20 dB gives 0.1 * 0.1 = 0.01. A silent group ends the walk, since nothing above it can
    // raise zero.
    for (const AudioMixerGroup* g = _parent.get(); g && gain > 0.0f; g = g->_parent.get())
        gain *= AudioMixer::DecibelsToGain(g->_volumeDb);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    // Master has to be the first entry: Master() and AddGroup both take the front of the list.
    _groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    std::shared_ptr<AudioMixerGroup> parentPtr = _groups.front();
    if (parent) {
        auto it = std::find_if(_groups.begin(), _groups.end(),
                               [parent](const auto& g) { return g.get() == parent; });
        if (it != _groups.end())
            parentPtr = *it;
        else
            Log::Warning("Mixer group \"" + name + "\": its parent is not in mixer \"" + _name +
                         "\"; using Master");
    }
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), std::move(parentPtr));
    _groups.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : _groups)
        if (group->Path().find(subPath) != std::string::npos) found.push_back(group);
    return found;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group) {
    auto it =
        std::find_if(_groups.begin(), _groups.end(), [&group](const auto& g) { return g.get() == &group; });
    if (it == _groups.end()) {
        Log::Warning("Mixer parameter \"" + name + "\": its group is not in mixer \"" + _name + "\"");
        return;
    }
    // Exposing a name again rebinds it, so a name has at most one entry.
    for (auto& p : _parameters)
        if (p.name == name) {
            p.group = *it;
            return;
        }
    _parameters.push_back({std::move(name), *it});
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (auto& p : _parameters) {
        if (p.name != name) continue;
        if (!std::isfinite(value)) {
            Log::Warning("Mixer parameter \"" + std::string(name) +
                         "\" cannot be set to a value that is not a number");
            return false;
        }
        // The setter clamps, so 50 is stored as 20 and still counts as success.
        p.group->SetVolumeDb(value);
        return true;
    }
    Log::Warning("Mixer \"" + _name + "\" has no exposed parameter \"" + std::string(name) + "\"");
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const auto& p : _parameters)
        if (p.name == name) {
            value = p.group->VolumeDb();
            return true;
        }
    return false;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& p : _parameters) names.push_back(p.name);
    return names;
}

float AudioMixer::DecibelsToGain(float db) {
    // The formula alone would give 0.0001 at -80 dB; the exact zero makes it true silence.
    if (!std::isfinite(db) || db <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDecibels) / 20.0f);
}

}  // namespace engine
