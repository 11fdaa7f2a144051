#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_backup;

namespace engine {

// One copy of the preference store in the "backups" folder beside it.
struct PreferenceBackup {
    std::filesystem::path file;
    std::string time;  // when it was taken, "YYYY-MM-DD HH:MM:SS UTC"
};

// The folder beside the store that holds its backups.
std::filesystem::path PreferenceBackupFolder(const std::filesystem::path& storePath);

// The backups of the store at `storePath`, newest first.
std::vector<PreferenceBackup> ListPreferenceBackups(const std::filesystem::path& storePath);

// Why the file at `file` cannot be loaded as a store; empty when it can.
std::string PreferenceBackupFault(const std::filesystem::path& file);

// Replaces the store with backup `number` (1 is the newest). A store already there is first renamed to
// "<path>.before-restore-<UTC stamp>". Returns an empty string on success, else what went wrong.
std::string RestorePreferenceBackup(const std::filesystem::path& storePath, int number);

// Copies the database at `from` over `to` with SQLite's backup API, in one go; empty on success.
std::string CopyPreferenceDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

// Takes backups of the store at start, every `interval` seconds of play and at quit, a few pages per
// frame so no frame waits for a whole copy; keeps the newest `keep`. A folder that cannot take a backup
// is logged once per outage and play goes on.
class PreferenceBackups {
public:
    struct Settings {
        int pagesPerStep = 16;
        double intervalSeconds = 600.0;
        int keep = 5;
    };

    explicit PreferenceBackups(std::filesystem::path storePath);
    PreferenceBackups(std::filesystem::path storePath, Settings settings);
    ~PreferenceBackups();
    PreferenceBackups(const PreferenceBackups&) = delete;
    PreferenceBackups& operator=(const PreferenceBackups&) = delete;

    // Starts a backup unless one is under way, holding the store as it is now (at start and at quit).
    void Begin();
    // Copies the next few pages of a backup under way, and starts one when the interval has passed.
    void Update(double playSeconds);
    // Before the game quits: finishes the backup under way, then takes a whole one of the store as it is.
    void Complete();
    bool InProgress() const { return _phase != Phase::Idle; }
    // What the next step does ("idle", "snapshot", "opening", "copying", "closing", "standalone",
    // "releasing", "publishing", "pruning"), for measurements.
    const char* PhaseName() const;

private:
    // One phase per frame: each is at most one open, a few pages, one close, one header write, one rename
    // or one removal.
    enum class Phase {
        Idle,
        Snapshot,
        Opening,
        Copying,
        Closing,
        Standalone,
        Releasing,
        Publishing,
        Pruning
    };

    // Names the copy; the store is opened by the next step.
    void Start();
    void Advance(int pages);
    void Abandon(const std::string& reason);
    std::vector<PreferenceBackup> Surplus() const;

    std::filesystem::path _storePath;
    Settings _settings;
    double _sinceLast = 0.0;
    Phase _phase = Phase::Idle;
    sqlite3* _source = nullptr;
    sqlite3* _target = nullptr;
    sqlite3_backup* _backup = nullptr;
    std::filesystem::path _partFile;
    std::filesystem::path _finalFile;
    std::optional<std::vector<std::filesystem::path>> _surplus;  // backups beyond `keep`, one a frame
    bool _failing = false;
    bool _syncOnFinish = false;
};

}  // namespace engine
