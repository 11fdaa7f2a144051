/*
 * Handles the two backup options against the preference store of the chosen data folder. Listing
 * comes first, and a restore follows only if it was asked for too. A failed restore gives exit
 * code 1.
 */
#include "app/Backups.h"

#include <cstdio>

#include "engine/persistence/PreferenceBackups.h"
#include "engine/persistence/PreferenceStore.h"

namespace app {

int RunBackupCommand(const Options& options) {
    const std::filesystem::path store = engine::DefaultPreferencePath(options.dataDir);
    if (options.listBackups) {
        const auto backups = engine::ListPreferenceBackups(store);
        if (backups.empty()) {
            std::printf("No backups in %s\n", engine::PreferenceBackupFolder(store).c_str());
        } else {
            std::printf("Backups of %s, newest first:\n", store.c_str());
            for (std::size_t i = 0; i < backups.size(); ++i)
                std::printf("%zu  %s  %s\n", i + 1, backups[i].time.c_str(), backups[i].file.c_str());
        }
        // Past this point restoreBackup is dereferenced, so a caller must have set at least one of
        // the two options.
        if (!options.restoreBackup) return 0;
    }
    const std::string error = engine::RestorePreferenceBackup(store, *options.restoreBackup);
    if (!error.empty()) {
        std::fprintf(stderr, "fryday: cannot restore a backup: %s\n", error.c_str());
        return 1;
    }
    std::printf("Restored backup %d into %s\n", *options.restoreBackup, store.c_str());
    return 0;
}

}  // namespace app
