#pragma once
#include "app/Options.h"

namespace app {

// --list-backups and --restore-backup: acts on the store's backups, prints the outcome and returns the
// exit code, without starting the game.
int RunBackupCommand(const Options& options);

}  // namespace app
