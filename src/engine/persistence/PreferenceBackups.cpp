#include "engine/persistence/PreferenceBackups.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stamps sort as text in time order; milliseconds keep a start-up backup and a quick quit apart.
constexpr std::size_t kStampLength = 20;  // "20261225T015700.123Z"

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string Stamp(std::chrono::system_clock::time_point when) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

std::string SecondStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string Prefix(const fs::path& storePath) {
    return storePath.stem().string() + "-";
}

std::string Extension(const fs::path& storePath) {
    return storePath.has_extension() ? storePath.extension().string() : std::string(".sqlite");
}

// "20261225T015700.123Z" as "2026-12-25 01:57:00 UTC"; nullopt for anything else.
std::optional<std::string> Readable(const std::string& stamp) {
    if (stamp.size() != kStampLength || stamp[8] != 'T' || stamp[15] != '.' || stamp.back() != 'Z')
        return std::nullopt;
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        if (i == 8 || i == 15 || i + 1 == stamp.size()) continue;
        if (stamp[i] < '0' || stamp[i] > '9') return std::nullopt;
    }
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + " UTC";
}

void Close(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

sqlite3* OpenReading(const fs::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 100);
    return db;
}

sqlite3* OpenWriting(const fs::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Close(db);
        return nullptr;
    }
    return db;
}

// A backup stands alone: no write-ahead log beside it to lose when it is copied or rotated.
void MakeStandalone(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

// The same for a closed copy: the file format's two version bytes say "rollback journal". Changing the
// journal mode on the copy's own connection would do it too, but takes about a millisecond, a frame's
// whole share.
std::string MarkStandalone(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return "cannot open " + Quoted(file) + ": " + std::strerror(errno);
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero, the first 16 bytes
    char header[20];
    std::string error;
    if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        error = Quoted(file) + " is not a whole database";
    } else if (header[18] != 1 || header[19] != 1) {
        const char rollback[2] = {1, 1};
        if (pwrite(fd, rollback, sizeof rollback, 18) != static_cast<ssize_t>(sizeof rollback))
            error = "cannot write " + Quoted(file) + ": " + std::strerror(errno);
    }
    close(fd);
    return error;
}

// On disk before it takes a backup's name, so a crash cannot leave a torn file looking like a backup.
std::string SyncFile(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return "cannot open " + Quoted(file) + ": " + std::strerror(errno);
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    return synced ? "" : "cannot write " + Quoted(file) + ": " + std::strerror(error);
}

void RemoveWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
}

}  // namespace

fs::path PreferenceBackupFolder(const fs::path& storePath) {
    return storePath.parent_path() / "backups";
}

std::vector<PreferenceBackup> ListPreferenceBackups(const fs::path& storePath) {
    std::vector<PreferenceBackup> found;
    const std::string prefix = Prefix(storePath);
    const std::string extension = Extension(storePath);
    std::error_code ec;
    for (fs::directory_iterator it(PreferenceBackupFolder(storePath), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + extension.size() || !name.starts_with(prefix) ||
            !name.ends_with(extension))
            continue;
        const std::string stamp = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        if (auto time = Readable(stamp)) found.push_back({it->path(), *time});
    }
    std::sort(found.begin(), found.end(), [](const PreferenceBackup& a, const PreferenceBackup& b) {
        return a.file.filename() > b.file.filename();
    });
    return found;
}

std::string PreferenceBackupFault(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return "it is not a regular file";
    std::string error;
    sqlite3* db = OpenReading(file, error);
    if (!db) return error;
    std::string fault;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        fault = sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (!line || std::string(line) != "ok") fault = "integrity check failed";
        }
        if (rc != SQLITE_DONE && fault.empty()) fault = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (fault.empty()) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, real_value, text_value FROM preferences", -1,
                               &select, nullptr) != SQLITE_OK)
            fault = std::string("it holds no preferences: ") + sqlite3_errmsg(db);
        sqlite3_finalize(select);
    }
    Close(db);
    return fault;
}

std::string CopyPreferenceDatabase(const fs::path& from, const fs::path& to) {
    std::string error;
    sqlite3* source = OpenReading(from, error);
    if (!source) return "cannot open " + Quoted(from) + ": " + error;
    sqlite3* target = OpenWriting(to, error);
    if (!target) {
        Close(source);
        return "cannot open " + Quoted(to) + ": " + error;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        error = sqlite3_errmsg(target);
    } else {
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(target);
    }
    if (error.empty()) MakeStandalone(target);
    Close(target);
    Close(source);
    return error.empty() ? "" : "cannot copy " + Quoted(from) + " to " + Quoted(to) + ": " + error;
}

std::string RestorePreferenceBackup(const fs::path& storePath, int number) {
    const std::vector<PreferenceBackup> backups = ListPreferenceBackups(storePath);
    if (backups.empty()) return "there are no backups in " + Quoted(PreferenceBackupFolder(storePath));
    if (number < 1 || number > static_cast<int>(backups.size()))
        return "there is no backup " + std::to_string(number) + "; there are " +
               std::to_string(backups.size());
    const PreferenceBackup& chosen = backups[static_cast<std::size_t>(number - 1)];
    if (const std::string fault = PreferenceBackupFault(chosen.file); !fault.empty())
        return "backup " + Quoted(chosen.file) + " cannot be read: " + fault;

    std::error_code ec;
    fs::path keptAside;
    if (fs::exists(fs::symlink_status(storePath, ec))) {
        keptAside = storePath.string() + ".before-restore-" + SecondStamp();
        for (int n = 2; fs::exists(fs::symlink_status(keptAside, ec)); ++n)
            keptAside = storePath.string() + ".before-restore-" + SecondStamp() + "-" + std::to_string(n);
        // Its write-ahead log holds its latest values, so it moves with the file.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const fs::path from = storePath.string() + suffix;
            if (!fs::exists(fs::symlink_status(from, ec))) continue;
            fs::rename(from, keptAside.string() + suffix, ec);
            if (ec) return "cannot move " + Quoted(from) + " aside: " + ec.message();
        }
    }
    if (std::string error = CopyPreferenceDatabase(chosen.file, storePath); !error.empty()) {
        RemoveWithCompanions(storePath);
        if (!keptAside.empty())
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                fs::rename(keptAside.string() + suffix, storePath.string() + suffix, ec);
        return error;
    }
    Log::Info("Restored preferences from backup " + Quoted(chosen.file) + " (" + chosen.time + ")" +
              (keptAside.empty() ? std::string() : "; the previous file is kept as " + Quoted(keptAside)));
    return "";
}

PreferenceBackups::PreferenceBackups(fs::path storePath)
    : PreferenceBackups(std::move(storePath), Settings{}) {}

PreferenceBackups::PreferenceBackups(fs::path storePath, Settings settings)
    : _storePath(std::move(storePath)), _settings(settings) {}

PreferenceBackups::~PreferenceBackups() {
    if (_phase != Phase::Idle) Abandon("");
}

void PreferenceBackups::Begin() {
    Start();
    // Called at start and at quit, between frames: the copy holds the store as it is at this moment.
    if (_phase == Phase::Snapshot) Advance(0);
}

void PreferenceBackups::Start() {
    _sinceLast = 0.0;
    if (_phase != Phase::Idle) return;
    const fs::path folder = PreferenceBackupFolder(_storePath);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Abandon("cannot create the folder: " + ec.message());
        return;
    }
    const std::string prefix = Prefix(_storePath);
    const std::string extension = Extension(_storePath);
    auto when = std::chrono::system_clock::now();
    _finalFile = folder / (prefix + Stamp(when) + extension);
    // Names must stay unique and in time order even for two backups within a millisecond.
    const std::vector<PreferenceBackup> existing = ListPreferenceBackups(_storePath);
    // A clock set far back must not spin here: after a second's worth of tries order yields to uniqueness.
    for (int tries = 0;
         fs::exists(_finalFile, ec) ||
         (tries < 1000 && !existing.empty() && _finalFile.filename() <= existing.front().file.filename());
         ++tries) {
        when += std::chrono::milliseconds(1);
        _finalFile = folder / (prefix + Stamp(when) + extension);
    }
    _partFile = folder / ("." + _finalFile.filename().string() + ".part");
    RemoveWithCompanions(_partFile);
    _phase = Phase::Snapshot;
}

const char* PreferenceBackups::PhaseName() const {
    switch (_phase) {
        case Phase::Idle:
            return "idle";
        case Phase::Snapshot:
            return "snapshot";
        case Phase::Opening:
            return "opening";
        case Phase::Copying:
            return "copying";
        case Phase::Closing:
            return "closing";
        case Phase::Standalone:
            return "standalone";
        case Phase::Releasing:
            return "releasing";
        case Phase::Publishing:
            return "publishing";
        case Phase::Pruning:
            return "pruning";
    }
    return "idle";
}

void PreferenceBackups::Update(double playSeconds) {
    _sinceLast += playSeconds;
    if (_phase == Phase::Idle && _sinceLast >= _settings.intervalSeconds) {
        Start();
        return;  // naming the copy is this frame's share; the next one opens the store
    }
    Advance(_settings.pagesPerStep);
}

void PreferenceBackups::Complete() {
    _syncOnFinish = true;
    // One under way holds the store as it was when it started; the quit's own copy comes after it.
    for (int round = _phase == Phase::Idle ? 1 : 0; round < 2; ++round) {
        if (round == 1) Begin();
        // The store may hold a lock for a moment; a few tries ride it out without hanging the quit.
        for (int attempt = 0; _phase != Phase::Idle && attempt < 60; ++attempt) Advance(-1);
        if (_phase != Phase::Idle) Abandon("the store stayed locked");
    }
    _syncOnFinish = false;
}

// Each call does one phase's work: no single frame opens, copies, closes, renames and prunes.
void PreferenceBackups::Advance(int pages) {
    switch (_phase) {
        case Phase::Idle:
            return;
        case Phase::Snapshot: {
            std::string error;
            _source = OpenReading(_storePath, error);
            if (!_source) {
                Abandon("cannot read the store: " + error);
                return;
            }
            // A read transaction held for the whole copy pins one snapshot, so the store's own writes
            // meanwhile neither tear the copy nor restart it.
            if (sqlite3_exec(_source, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                             nullptr) != SQLITE_OK) {
                Abandon("cannot read the store: " + std::string(sqlite3_errmsg(_source)));
                return;
            }
            _phase = Phase::Opening;
            return;
        }
        case Phase::Opening: {
            std::string error;
            _target = OpenWriting(_partFile, error);
            if (!_target) {
                Abandon(error);
                return;
            }
            // The part file is worthless until it is whole: no journal and no sync per step. A page cache
            // smaller than a step writes each step's pages out as they come, instead of the whole copy
            // at the last step.
            sqlite3_exec(_target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=8",
                         nullptr, nullptr, nullptr);
            _backup = sqlite3_backup_init(_target, "main", _source, "main");
            if (!_backup) {
                Abandon(sqlite3_errmsg(_target));
                return;
            }
            _phase = Phase::Copying;
            return;
        }
        case Phase::Copying: {
            const int rc = sqlite3_backup_step(_backup, pages);
            if (rc == SQLITE_OK) return;
            const int primary = rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
                if (pages < 0) sqlite3_sleep(10);
                return;  // tried again on the next step
            }
            if (rc != SQLITE_DONE) {
                Abandon(sqlite3_errmsg(_target));
                return;
            }
            const int finished = sqlite3_backup_finish(_backup);
            _backup = nullptr;
            if (finished != SQLITE_OK) {
                Abandon(sqlite3_errmsg(_target));
                return;
            }
            _phase = Phase::Closing;
            return;
        }
        case Phase::Closing:
            Close(_target);
            _phase = Phase::Standalone;
            return;
        case Phase::Standalone:
            if (std::string error = MarkStandalone(_partFile); !error.empty()) {
                Abandon(error);
                return;
            }
            _phase = Phase::Releasing;
            return;
        case Phase::Releasing:
            Close(_source);
            _phase = Phase::Publishing;
            return;
        case Phase::Publishing: {
            // During play a sync could stall a frame for longer than the whole copy; a backup torn by a
            // crash fails its check and the next newest is used instead. At quit there is time for it.
            if (_syncOnFinish) {
                if (std::string error = SyncFile(_partFile); !error.empty()) {
                    Abandon(error);
                    return;
                }
            }
            std::error_code ec;
            fs::rename(_partFile, _finalFile, ec);
            if (ec) {
                Abandon("cannot rename " + Quoted(_partFile) + ": " + ec.message());
                return;
            }
            if (_failing)
                Log::Info("Preference backups are written to " + Quoted(_finalFile.parent_path()) + " again");
            _failing = false;
            _surplus.reset();
            _phase = Phase::Pruning;
            return;
        }
        case Phase::Pruning:
            // A frame to look, then one for each old backup that goes.
            if (!_surplus) {
                _surplus.emplace();
                for (const PreferenceBackup& b : Surplus()) _surplus->push_back(b.file);
            } else if (!_surplus->empty()) {
                RemoveWithCompanions(_surplus->back());
                _surplus->pop_back();
            }
            if (_surplus->empty()) _phase = Phase::Idle;
            return;
    }
}

void PreferenceBackups::Abandon(const std::string& reason) {
    if (_backup) sqlite3_backup_finish(_backup);
    _backup = nullptr;
    _phase = Phase::Idle;
    Close(_target);
    Close(_source);
    if (!_partFile.empty()) RemoveWithCompanions(_partFile);
    if (reason.empty() || _failing) return;
    _failing = true;
    Log::Warning("Could not back up preferences into " + Quoted(PreferenceBackupFolder(_storePath)) + ": " +
                 reason + "; the game goes on and tries again later");
}

std::vector<PreferenceBackup> PreferenceBackups::Surplus() const {
    std::vector<PreferenceBackup> backups = ListPreferenceBackups(_storePath);
    const auto keep = static_cast<std::size_t>(std::max(_settings.keep, 1));
    if (backups.size() <= keep) return {};
    backups.erase(backups.begin(), backups.begin() + static_cast<std::ptrdiff_t>(keep));
    return backups;
}

}  // namespace engine
