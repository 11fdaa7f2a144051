/*
 * Decides where the preferences file lives and gives callers the store that belongs to an engine.
 * The path is only computed here, from the explicit folder, then the environment, then the user
 * database, then the working folder. Look-ups go through a service on the engine, which is added
 * on first use if absent.
 */
#include "engine/persistence/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the caller moves on to its next choice.
    if (!value || !*value) return std::nullopt;
    std::filesystem::path folder(value);
    // Relative values are invalid for these variables and would make the file depend on the working folder.
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = EnvironmentFolder("HOME")) return home;
    // Reached when HOME is unset, empty or relative. The entry belongs to the C library and a
    // later call may overwrite it, so its folder is copied at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

std::filesystem::path DefaultPreferencePath(const std::optional<std::filesystem::path>& dataDir) {
    constexpr const char* kFileName = "prefs.sqlite";
    if (dataDir && !dataDir->empty()) return *dataDir / kFileName;
    if (auto dataHome = EnvironmentFolder("XDG_DATA_HOME")) return *dataHome / "fryday" / kFileName;
    if (auto home = HomeFolder()) return *home / ".local" / "share" / "fryday" / kFileName;
    Log::Warning("No home folder is known; preferences are kept in the working folder");
    return std::filesystem::path("fryday") / kFileName;
}

// A null store is replaced here, so Store() can dereference its pointer without a check.
PreferenceService::PreferenceService(std::unique_ptr<PreferenceStore> store)
    : _store(store ? std::move(store) : CreateMemoryPreferenceStore()) {
    // Each run warns once per damaged key, not once per process.
    ResetPreferenceWarnings();
}

PreferenceStore& Prefs(Engine& engine) {
    if (auto* service = engine.Service<PreferenceService>()) return service->Store();
    return engine.AddService(std::make_unique<PreferenceService>(CreateMemoryPreferenceStore())).Store();
}

PreferenceStore& Prefs() {
    return Prefs(Engine::Current());
}

}  // namespace engine
