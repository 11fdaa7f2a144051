/*
 * Looks up and changes typed values in a hash map held in memory. The three getters share one
 * look-up and then ask the variant for exactly their own kind, so a missing key and a key of
 * another kind both give the default, with no conversion: an int 3 read as a float yields the
 * default.
 */
#include "engine/persistence/PreferenceValues.h"

#include <algorithm>

namespace engine {

const PreferenceValues::Value* PreferenceValues::Find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

int PreferenceValues::GetInt(const std::string& key, int defaultValue) const {
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float PreferenceValues::GetFloat(const std::string& key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string PreferenceValues::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

// Assigning the whole variant replaces the old kind too, so a key that held text can become an
// int.
void PreferenceValues::Set(const std::string& key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(key, std::move(value));
    else
        it->second = std::move(value);
}

std::vector<std::string> PreferenceValues::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    // The hash map has no stable order, so sorting is what makes the list repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
