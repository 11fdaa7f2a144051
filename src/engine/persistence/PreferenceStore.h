#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/persistence/PreferenceValues.h"

namespace engine {

class Engine;

// A flat map from string keys to one int, float or string each, kept between runs.
// A key holds one kind at a time: reading it as another kind yields the default, and
// setting it replaces the kind. Every Set* is on disk (for the SQLite store) when it returns.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;                           // request an immediate durable write
    virtual std::vector<std::string> Keys() const = 0;  // sorted, for the state dump and debugging
    // The stored value with its kind, for readers that check what they find (PreferenceReads.h).
    virtual std::optional<PreferenceValues::Value> Stored(const std::string& key) const = 0;

    // Every write between BeginBatch and the matching CommitBatch reaches the disk in one transaction:
    // a crash leaves all of them or none. Reads see the new values at once. Batches nest; the outermost
    // commit writes. Prefer PreferenceBatch, which cannot forget the commit.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
};

// Holds a batch open for its lifetime.
class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& store) : _store(store) { _store.BeginBatch(); }
    ~PreferenceBatch() { _store.CommitBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& _store;
};

std::unique_ptr<PreferenceStore> CreateMemoryPreferenceStore();

// Holds one engine's store. The app adds it with the store on disk; without one, the first look-up
// adds an in-memory store, which is what tests use.
class PreferenceService : public EngineService {
public:
    explicit PreferenceService(std::unique_ptr<PreferenceStore> store);
    const char* ServiceName() const override { return "Preferences"; }
    PreferenceStore& Store() { return *_store; }

private:
    std::unique_ptr<PreferenceStore> _store;
};

PreferenceStore& Prefs(Engine& engine);
PreferenceStore& Prefs();  // of the current engine

// Opens (creating folders as needed) the SQLite store at `path`. A file that is not a database, or is
// unreadable/corrupt, is moved aside to "<path>.corrupt-<UTC timestamp>" with a logged error, and a fresh
// store is created; if even that fails, an in-memory store is returned with a logged error: the game starts.
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::filesystem::path& path);

// $XDG_DATA_HOME/fryday/prefs.sqlite, else $HOME/.local/share/fryday/prefs.sqlite; dataDir overrides.
std::filesystem::path DefaultPreferencePath(const std::optional<std::filesystem::path>& dataDir);

}  // namespace engine
