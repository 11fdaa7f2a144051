/*
 * Opens a separate SQLite connection to an existing file, so tests can run their own SQL on it.
 * Column gathers the first column of a result as text and Scalar takes the first entry of that.
 * Query errors come back as text, so a comparison with an expected value fails and shows the
 * message. Ok tells whether opening worked and should be asked before any query.
 */
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fryday_test {

// A plain connection to a store's file, to look at it the way the store itself cannot.
class RawSqlite {
public:
    explicit RawSqlite(const std::filesystem::path& file) {
        // Without the create flag a missing file is an error, not a new empty database.
        _rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        if (_rc == SQLITE_OK) sqlite3_busy_timeout(_db, 2000);
    }
    // Also needed after a failed open, which usually still leaves a handle; a null one is ignored.
    ~RawSqlite() { sqlite3_close_v2(_db); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    bool Ok() const { return _rc == SQLITE_OK; }

    int Exec(const std::string& sql) { return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr); }

    // The first column of every row, as text; "<error: ...>" when the query fails.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {"<error: " + std::string(sqlite3_errmsg(_db)) + ">"};
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // Text is fetched before its byte count, as SQLite advises; using the count keeps NUL
            // bytes inside the value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows.emplace_back(
                text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))
                     : "<null>");
        }
        if (rc != SQLITE_DONE) rows.push_back("<error: " + std::string(sqlite3_errmsg(_db)) + ">");
        sqlite3_finalize(statement);
        return rows;
    }

    std::string Scalar(const std::string& sql) {
        auto rows = Column(sql);
        return rows.empty() ? "<no rows>" : rows.front();
    }

private:
    sqlite3* _db = nullptr;
    int _rc = SQLITE_ERROR;
};

}  // namespace fryday_test
