#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceBackups.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/PreferenceValues.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's checkpoint, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 500;

// Every write is its own transaction of a page or two. Checkpointing after a few dozen keeps the
// write-ahead log small, and a log that is rewritten from its start reuses space it already holds, so
// saving goes on for as long as possible on a nearly full disk. The size limit only trims a log that a
// burst of writes grew beyond it.
constexpr int kWalCheckpointPages = 32;
constexpr int kWalSizeLimitBytes = 256 * 1024;

// The first bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";

// Stored in the `kind` column; never renumber.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, real_value, text_value FROM preferences";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO preferences (key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, "
    "?4, ?5)";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

std::string Quoted(const fs::path& path) {
    std::string quoted;
    quoted.reserve(path.native().size() + 2);
    quoted.append(1, '"').append(path.native()).append(1, '"');
    return quoted;
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Errors that say the file's contents cannot be a store.
bool IsContentFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Errors that may come from the file being unreadable, or from something passing (no file handles left).
bool IsAccessFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_IOERR;
}

// Whether the file itself refuses to be read, as opposed to the process running out of something.
bool Unreadable(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM || errno == ELOOP || errno == EISDIR;
    char buffer[512];
    const bool failed = read(fd, buffer, sizeof buffer) < 0 && errno == EIO;
    close(fd);
    return failed;
}

bool ExistsAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // A store opened read-only has said once that nothing is saved; its failed writes stay quiet.
    SqlitePreferenceStore(fs::path path, Database db, Statement upsert, Statement erase, Statement eraseAll,
                          PreferenceValues values, bool readOnly)
        : _path(std::move(path)),
          _db(std::move(db)),
          _upsert(std::move(upsert)),
          _delete(std::move(erase)),
          _deleteAll(std::move(eraseAll)),
          _values(std::move(values)),
          _failing(readOnly) {}

    ~SqlitePreferenceStore() override {
        if (_batchDepth > 0 || _pendingIsBatch) {
            _batchDepth = 1;
            CommitBatch();
        }
        if (!_pending.empty()) WritePending();
        if (!_pending.empty())
            Log::Error(std::to_string(_pending.size()) + " changed preferences could not be saved to " +
                       Quoted(_path) + " before the game closed; they are lost");
        // Statements go before the connection closes.
        _upsert.reset();
        _delete.reset();
        _deleteAll.reset();
    }

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override {
        return _values.GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return _values.GetFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return _values.GetString(key, defaultValue);
    }
    bool HasKey(const std::string& key) const override { return _values.Has(key); }
    std::vector<std::string> Keys() const override { return _values.Keys(); }
    std::optional<PreferenceValues::Value> Stored(const std::string& key) const override {
        const PreferenceValues::Value* value = _values.Find(key);
        return value ? std::optional<PreferenceValues::Value>(*value) : std::nullopt;
    }

    void SetInt(const std::string& key, int value) override {
        _values.Set(key, value);
        Save(key);
    }
    void SetFloat(const std::string& key, float value) override {
        _values.Set(key, value);
        Save(key);
    }
    void SetString(const std::string& key, const std::string& value) override {
        _values.Set(key, value);
        Save(key);
    }
    void DeleteKey(const std::string& key) override {
        _values.Erase(key);
        Save(key);
    }

    void DeleteAll() override {
        const std::vector<std::string> previous = _values.Keys();
        _values.Clear();
        const int rc = Run(_deleteAll.get());
        if (rc == SQLITE_OK) {
            _pending.clear();
            ReportSaved();
            return;
        }
        // Every key that may still be on disk has to go on the next successful write.
        _pending.insert(previous.begin(), previous.end());
        ReportFailure("the deletion of every preference", rc);
    }

    void Flush() override {
        if (_batchDepth > 0) return;  // the batch's commit writes
        if (_pendingIsBatch) {
            ++_batchDepth;
            CommitBatch();
        } else if (!_pending.empty()) {
            WritePending();
        }
        const int rc =
            sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            Log::Warning("Could not flush preferences to " + Quoted(_path) + ": " +
                         sqlite3_errmsg(_db.get()));
    }

    void BeginBatch() override { ++_batchDepth; }

    void CommitBatch() override {
        if (_batchDepth == 0) {
            Log::Warning("A preference batch was committed that was never begun");
            return;
        }
        if (--_batchDepth > 0 || (_batch.empty() && !_pendingIsBatch)) return;
        _pendingIsBatch = false;
        std::set<std::string> keys;
        keys.swap(_batch);
        keys.insert(_pending.begin(), _pending.end());
        _lastError.clear();
        int rc = sqlite3_exec(_db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string failedKey;
        if (rc == SQLITE_OK) {
            for (const std::string& key : keys) {
                rc = WriteKey(key);
                if (rc != SQLITE_OK) {
                    failedKey = key;
                    break;
                }
            }
        } else {
            _lastError = sqlite3_errmsg(_db.get());
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(_db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            _pending.clear();
            ReportSaved();
            return;
        }
        if (_lastError.empty()) _lastError = sqlite3_errmsg(_db.get());
        sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        // Retried together on the next write, so the batch still lands as one.
        _pending.insert(keys.begin(), keys.end());
        _pendingIsBatch = true;
        ReportFailure(failedKey.empty() ? "a batch of " + std::to_string(keys.size()) + " preferences"
                                        : "preference \"" + failedKey + "\" with its batch",
                      rc);
    }

private:
    // The in-memory values already hold the new state of `key`; make the file agree.
    void Save(const std::string& key) {
        if (_batchDepth > 0) {
            _batch.insert(key);
            return;
        }
        if (_pendingIsBatch) {
            _batch.insert(key);
            ++_batchDepth;
            CommitBatch();
            return;
        }
        if (_pending.empty()) {
            const int rc = WriteKey(key);
            if (rc == SQLITE_OK) return;
            _pending.insert(key);
            ReportFailure("preference \"" + key + "\"", rc);
            return;
        }
        _pending.insert(key);
        WritePending();
    }

    // Retries every key whose last write failed. Each goes on its own, so a value too big for a nearly full
    // disk cannot hold back the small ones; a held lock fails them all alike, so that stops the round.
    void WritePending() {
        int failed = 0;
        for (auto it = _pending.begin(); it != _pending.end();) {
            const int rc = WriteKey(*it);
            if (rc == SQLITE_OK) {
                it = _pending.erase(it);
                continue;
            }
            ++failed;
            ReportFailure("preference \"" + *it + "\"", rc);
            const int primary = rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY) break;
            ++it;
        }
        if (failed == 0) ReportSaved();
    }

    int WriteKey(const std::string& key) {
        const PreferenceValues::Value* value = _values.Find(key);
        sqlite3_stmt* statement = value ? _upsert.get() : _delete.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            for (int column = 3; column <= 5; ++column) sqlite3_bind_null(statement, column);
            if (const int* number = std::get_if<int>(value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(value)) {
                // SQLite stores NaN as NULL; loading reads a NULL float back as NaN.
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
                sqlite3_bind_double(statement, 4, static_cast<double>(*real));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
                sqlite3_bind_text(statement, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        return Run(statement);
    }

    // Steps a cached statement to completion and readies it for the next use.
    int Run(sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_OK;
        if (rc != SQLITE_OK) _lastError = sqlite3_errmsg(_db.get());
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc;
    }

    void ReportFailure(const std::string& what, int rc) {
        ++_failedWrites;
        if (_failing) return;  // one line per outage, not one per write
        _failing = true;
        const std::string reason = _lastError.empty() ? sqlite3_errstr(rc) : _lastError;
        const int primary = rc & 0xff;
        if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
            primary == SQLITE_AUTH) {
            Log::Error("Progress cannot be saved in " + Quoted(_path.parent_path()) + " (writing " + what +
                       " to " + Quoted(_path.filename()) + " failed: " + reason +
                       "); this run's changes are kept in memory only. Start the game with --data-dir naming "
                       "a writable folder to keep them");
            return;
        }
        Log::Error("Progress is not being saved: writing " + what + " to " + Quoted(_path) + " failed (" +
                   reason + "). Every change is kept in memory and all of them are written as soon as the " +
                   "disk takes them again; quitting before that loses them");
    }

    void ReportSaved() {
        if (!_failing) return;
        Log::Info("Preferences are saved to " + Quoted(_path) + " again after " +
                  std::to_string(_failedWrites) + " failed writes");
        _failing = false;
        _failedWrites = 0;
    }

    fs::path _path;
    Database _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    PreferenceValues _values;
    std::set<std::string> _pending;  // keys whose file state lags behind _values
    std::set<std::string> _batch;    // keys written in the open batch
    int _batchDepth = 0;
    bool _pendingIsBatch = false;  // _pending holds a failed batch: it must land in one transaction
    bool _failing = false;
    int _failedWrites = 0;
    std::string _lastError;
};

struct OpenResult {
    std::unique_ptr<PreferenceStore> store;
    bool badFile = false;  // the file at the path cannot be a store: move it aside
    std::string reason;
    bool readOnly = false;
};

OpenResult Failure(const fs::path& path, int rc, const std::string& what, sqlite3* db) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const bool badFile = ExistsAt(path) && (IsContentFault(rc) || (IsAccessFault(rc) && Unreadable(path)));
    return {nullptr, badFile, what + ": " + message};
}

bool Prepare(sqlite3* db, const char* sql, Statement& out, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
}

// Reads every row; rows of a kind this build does not know are skipped with a warning.
int LoadValues(sqlite3* db, const fs::path& path, PreferenceValues& values) {
    Statement select;
    int rc = SQLITE_OK;
    if (!Prepare(db, kSelectAll, select, rc)) return rc;
    int skipped = 0;
    std::vector<std::string> skippedKeys;
    auto skip = [&](const std::string& key, const char* why) {
        ++skipped;
        if (skippedKeys.size() < 10) skippedKeys.push_back("\"" + key + "\" (" + why + ")");
    };
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        const std::string key = ColumnText(row, 0);
        switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
            case Kind::Int: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) {
                    skip(key, "not a whole number");
                    continue;
                }
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    skip(key, "beyond 32 bits");
                    continue;
                }
                values.Set(key, static_cast<int>(number));
                break;
            }
            case Kind::Float:
                values.Set(key, sqlite3_column_type(row, 3) == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(row, 3)));
                break;
            case Kind::String:
                values.Set(key, ColumnText(row, 4));
                break;
            default:
                skip(key, "of an unknown kind");
                break;
        }
    }
    if (skipped > 0) {
        std::string names;
        for (const std::string& name : skippedKeys) names += (names.empty() ? "" : ", ") + name;
        Log::Warning("Skipped " + std::to_string(skipped) + " unreadable saved values in " + Quoted(path) +
                     "; they read as their defaults: " + names + (skipped > 10 ? ", ..." : ""));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// How TryOpen opens the file; the reading modes are fallbacks for a file that cannot be written.
enum class OpenMode {
    Write,
    Read,
    // A WAL file in a read-only folder cannot even be read normally, as SQLite needs to create its -shm.
    ReadImmutable,
};

std::string FileUri(const fs::path& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

OpenResult TryOpen(const fs::path& path, OpenMode mode) {
    bool readOnly = mode != OpenMode::Write;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Never hand SQLite a folder or a pipe: it cannot be a store, and a pipe would block the open.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {nullptr, true, "it is not a regular file"};
    // SQLite takes a file too short for its header as an empty database and overwrites it; whatever such
    // a file holds is kept aside like any other that is not a store.
    if (fs::exists(status)) {
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > 0) {
            char head[sizeof kSqliteMagic] = {};
            const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const ssize_t got = fd >= 0 ? read(fd, head, sizeof head) : -1;
            if (fd >= 0) close(fd);
            if (got >= 0 && (static_cast<std::size_t>(got) < sizeof head ||
                             std::memcmp(head, kSqliteMagic, sizeof head) != 0))
                return {nullptr, true, "it is not a SQLite database (" + std::to_string(size) + " bytes)"};
        }
    }

    sqlite3* raw = nullptr;
    int rc = mode == OpenMode::Write
                 ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                 : sqlite3_open_v2(FileUri(path, mode == OpenMode::Read ? "mode=ro" : "immutable=1").c_str(),
                                   &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return Failure(path, rc, "cannot open it", db.get());
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be good, closing must not checkpoint (or delete) its write-ahead log:
    // a file that gets moved aside keeps exactly the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        Statement check;
        if (!Prepare(db.get(), "PRAGMA quick_check", check, rc))
            return Failure(path, rc, "cannot read it", db.get());
        std::string problems;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            const std::string line = ColumnText(check.get(), 0);
            if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
        }
        if (rc != SQLITE_DONE) return Failure(path, rc, "cannot read it", db.get());
        if (!problems.empty()) return {nullptr, true, "integrity check failed: " + problems};
    }

    {
        // A `preferences` table with other columns belongs to some other program; look before changing
        // anything.
        Statement exists;
        if (!Prepare(db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                     exists, rc))
            return Failure(path, rc, "cannot read its schema", db.get());
        rc = sqlite3_step(exists.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Failure(path, rc, "cannot read its schema", db.get());
        const bool hasTable = rc == SQLITE_ROW;
        Statement select;
        if (hasTable && !Prepare(db.get(), kSelectAll, select, rc)) {
            if ((rc & 0xff) == SQLITE_ERROR)
                return {nullptr, true, std::string("unexpected layout: ") + sqlite3_errmsg(db.get())};
            return Failure(path, rc, "cannot read its schema", db.get());
        }
        readOnly = readOnly || sqlite3_db_readonly(db.get(), "main") == 1;
        if (readOnly && !hasTable) return {nullptr, false, "it is read-only and holds no preferences"};
    }

    if (!readOnly) {
        rc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(path, rc, "cannot switch it to write-ahead logging", db.get());
        rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(path, rc, "cannot set its sync mode", db.get());
        sqlite3_wal_autocheckpoint(db.get(), kWalCheckpointPages);
        rc = sqlite3_exec(db.get(),
                          ("PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimitBytes)).c_str(),
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(path, rc, "cannot limit its log size", db.get());
        rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(path, rc, "cannot create its table", db.get());
    }

    Statement upsert, erase, eraseAll;
    if (!Prepare(db.get(), kUpsert, upsert, rc) || !Prepare(db.get(), kDelete, erase, rc) ||
        !Prepare(db.get(), kDeleteAll, eraseAll, rc))
        return Failure(path, rc, "cannot prepare its statements", db.get());

    PreferenceValues values;
    rc = LoadValues(db.get(), path, values);
    if (rc != SQLITE_OK) return Failure(path, rc, "cannot load its values", db.get());
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    return {std::make_unique<SqlitePreferenceStore>(path, std::move(db), std::move(upsert), std::move(erase),
                                                    std::move(eraseAll), std::move(values), readOnly),
            false,
            {},
            readOnly};
}

// Renames the file (and its journal companions, which belong to it) to "<path>.corrupt-<UTC stamp>".
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; ExistsAt(target) || ExistsAt(target.string() + "-wal"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A stale write-ahead log next to a fresh file would be replayed into it, so it has to go with its file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = path.string() + suffix;
        if (!ExistsAt(companion)) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) {
            error = "moved the file but not " + Quoted(companion) + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// Clears the way for a fresh file after a copy into `path` failed half-way.
void RemoveCompanions(const fs::path& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix, ec);
}

void ReportCannotSave(const fs::path& path, const std::string& reason) {
    Log::Error("Progress cannot be saved in " + Quoted(path.parent_path()) + ": the preferences file " +
               Quoted(path) + " cannot be written (" + reason +
               "); its values are loaded and this run's changes are kept in memory only. Start the game with "
               "--data-dir naming a writable folder to keep them");
}

std::unique_ptr<PreferenceStore> MemoryFallback(const fs::path& path, const std::string& reason) {
    Log::Error("Preferences file " + Quoted(path) + " cannot be used (" + reason +
               "); this run keeps its preferences in memory only and will not save them");
    return CreateMemoryPreferenceStore();
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return MemoryFallback(path,
                                  "cannot create folder " + Quoted(path.parent_path()) + ": " + ec.message());
    }

    OpenResult first = TryOpen(path, OpenMode::Write);
    if (first.store) {
        if (first.readOnly) ReportCannotSave(path, "it is read-only");
        return std::move(first.store);
    }
    if (!first.badFile) {
        // The player's values, even if nothing can be saved this run, beat starting over from nothing.
        for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadImmutable}) {
            if (!ExistsAt(path)) break;
            if (OpenResult reading = TryOpen(path, mode); reading.store) {
                ReportCannotSave(path, first.reason);
                return std::move(reading.store);
            }
        }
        return MemoryFallback(path, first.reason);
    }

    std::string error;
    const std::optional<fs::path> movedTo = MoveAside(path, error);
    if (!movedTo) return MemoryFallback(path, first.reason + "; moving it aside failed: " + error);
    // The newest backup that still reads beats starting over from nothing.
    for (const PreferenceBackup& backup : ListPreferenceBackups(path)) {
        if (const std::string fault = PreferenceBackupFault(backup.file); !fault.empty()) {
            Log::Warning("Skipped preference backup " + Quoted(backup.file) + " (" + backup.time +
                         "): " + fault);
            continue;
        }
        if (const std::string copyError = CopyPreferenceDatabase(backup.file, path); !copyError.empty()) {
            Log::Warning("Skipped preference backup " + Quoted(backup.file) + ": " + copyError);
            RemoveCompanions(path);
            continue;
        }
        OpenResult restored = TryOpen(path, OpenMode::Write);
        if (restored.store && !restored.readOnly) {
            Log::Error("Preferences file " + Quoted(path) + " was unusable (" + first.reason +
                       "); moved it to " + Quoted(*movedTo) + " and loaded the newest good backup " +
                       Quoted(backup.file) + " (" + backup.time + ")");
            return std::move(restored.store);
        }
        Log::Warning("Skipped preference backup " + Quoted(backup.file) + ": " + restored.reason);
        restored.store.reset();
        RemoveCompanions(path);
    }
    Log::Error("Preferences file " + Quoted(path) + " was unusable (" + first.reason + "); moved it to " +
               Quoted(*movedTo) + " and started a fresh store");

    OpenResult fresh = TryOpen(path, OpenMode::Write);
    if (fresh.store) return std::move(fresh.store);
    return MemoryFallback(path, "a fresh store failed too: " + fresh.reason);
}

}  // namespace engine
