/*
 * Forwards the PreferenceStore calls that read, write or delete to a single PreferenceValues
 * member, while flushing and batching do nothing; the class is local to this file, so other code
 * obtains it through the factory at the end.
 */
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/PreferenceValues.h"

namespace engine {
namespace {

// Keeps everything for this run only: tests, and the fallback when no file can be used.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override {
        return _values.GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return _values.GetFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return _values.GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { _values.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { _values.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { _values.Set(key, value); }
    bool HasKey(const std::string& key) const override { return _values.Has(key); }
    void DeleteKey(const std::string& key) override { _values.Erase(key); }
    void DeleteAll() override { _values.Clear(); }
    void Flush() override {}
    // A batch defers nothing: a Set between BeginBatch and CommitBatch reaches _values at once,
    // and a missing commit discards nothing.
    void BeginBatch() override {}
    void CommitBatch() override {}
    std::vector<std::string> Keys() const override { return _values.Keys(); }
    // Returns a copy, so the result stays usable after a later Set or DeleteKey changes the entry
    // Find pointed to; a null from Find becomes nullopt, with no default standing in.
    std::optional<PreferenceValues::Value> Stored(const std::string& key) const override {
        const PreferenceValues::Value* value = _values.Find(key);
        return value ? std::optional<PreferenceValues::Value>(*value) : std::nullopt;
    }

private:
    PreferenceValues _values;
};

}  // namespace

std::unique_ptr<PreferenceStore> CreateMemoryPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
