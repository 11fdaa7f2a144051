/*
 * Keeps each key's value together with its kind, as one variant per key in a hash map. It does no
 * locking and no disk work itself.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// The typed key-value map both preference stores answer reads from.
class PreferenceValues {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    // Null when the key is absent. The pointer leads into the map: adding other keys leaves it
    // valid, but erasing this key or clearing the map does not, and setting the key changes what
    // it points to.
    const Value* Find(const std::string& key) const;
    bool Has(const std::string& key) const { return _values.contains(key); }

    void Set(const std::string& key, Value value);
    void Erase(const std::string& key) { _values.erase(key); }
    void Clear() { _values.clear(); }

    std::vector<std::string> Keys() const;  // byte-wise sorted
    std::size_t Size() const { return _values.size(); }

private:
    std::unordered_map<std::string, Value> _values;
};

}  // namespace engine
