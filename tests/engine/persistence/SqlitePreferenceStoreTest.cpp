// The SQLite store: what reaches the file, and how it copes with files it cannot use.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/RawSqlite.h"
#include "engine/persistence/TempFolder.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::OpenSqlitePreferenceStore;
using fryday_test::RawSqlite;
using fryday_test::ReadBytes;
using fryday_test::TempFolder;
using fryday_test::WriteBytes;

// Files named "<file>.corrupt-<stamp>" (not their -wal/-shm companions).
std::vector<fs::path> MovedAside(const fs::path& file) {
    // Searches only the folder that holds the file, which must exist. Entries may be files or
    // folders and come in no fixed order, so callers expect one entry or sort what they read.
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // Finding the prefix at position 0 means the name starts with it: "prefs.sqlite.corrupt-"
        // for "prefs.sqlite".
        if (name.rfind(prefix, 0) != 0) continue;
        // Companions carry their suffix after the stamp. Counting them would make one rescued
        // store look like several.
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
        found.push_back(entry.path());
    }
    return found;
}

// Compares file contents without printing them: they are binary and can be large.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    // Stops at the end of the shorter string, so "abc" against "abcd" reports byte 3.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte " << at;
}

// A fresh store at `file` is a real file store: what it saves is there after reopening.
void ExpectWorkingFileStore(const fs::path& file) {
    {
        auto store = OpenSqlitePreferenceStore(file);
        // Proves that the store started without old data. It also means this helper can run only
        // once on a given file.
        EXPECT_FALSE(store->HasKey("probe"));
        store->SetInt("probe", 1234);
    }
    // The first store is closed by now. One that had fallen back to memory would lose the value
    // here.
    auto reopened = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(reopened->GetInt("probe"), 1234);
    RawSqlite raw(file);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
}

TEST(SqlitePreferenceStore, AwkwardKeysAndValuesSurviveReopening) {
    // Keys that break careless SQL or string handling: empty, padded, quoted, SQL text, wildcards,
    // control characters, long. The one with a NUL is built with its length, 10, because a plain
    // literal would end at "nul".
    const std::vector<std::string> keys = {
        "",
        "with space",
        "  padded  ",
        "single 'quote'",
        "double \"quote\"",
        "Robert'); DROP TABLE preferences;--",
        "percent % and _underscore",
        "\xc3\xbcn\xc3\xaf\x63\xc3\xb8\x64\xc3\xa9 \xf0\x9f\x8d\x94",  // "ünïcødé 🍔"
        "tab\tand\nnewline",
        std::string("nul\0inside", 10),
        std::string(2000, 'L'),
    };
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    {
        auto store = OpenSqlitePreferenceStore(file);
        // Each value repeats its key, so two keys mixed up would show.
        for (std::size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], "value of " + keys[i]);
        // These bytes are not valid UTF-8 and must come back unchanged, neither refused nor
        // replaced.
        store->SetString("invalid utf-8", "\xff\xfe\x80");
    }
    auto store = OpenSqlitePreferenceStore(file);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetString(key), "value of " + key);
    }
    EXPECT_EQ(store->GetString("invalid utf-8"), "\xff\xfe\x80");
    std::vector<std::string> expected = keys;
    expected.push_back("invalid utf-8");
    // std::string compares bytes as unsigned values, the same order that Keys() promises.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->Keys(), expected);
    RawSqlite raw(file);
    // 11 keys and the extra one make 12 rows: none were merged, and the key containing SQL did not
    // drop the table.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM preferences"), std::to_string(expected.size()));
}

TEST(SqlitePreferenceStore, EveryWriteIsInTheFileWhenItReturns) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    // A second connection sees only what has been committed, so each query below shows whether the
    // call just before it had already reached the file. It has to open after the store, which
    // creates the file.
    RawSqlite raw(file);
    ASSERT_TRUE(raw.Ok());
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");

    // coalesce takes the first column that is not NULL, so a change of kind must clear the old
    // column. Had int_value kept its 5, the query after SetFloat would still give "5" and not
    // "2.5".
    const std::string value =
        "SELECT coalesce(int_value, real_value, text_value) FROM preferences WHERE key = ";
    store->SetInt("Currency", 5);
    EXPECT_EQ(raw.Scalar(value + "'Currency'"), "5");
    store->SetFloat("Currency", 2.5f);
    EXPECT_EQ(raw.Scalar(value + "'Currency'"), "2.5");
    store->SetString("Currency", "rich");
    EXPECT_EQ(raw.Scalar(value + "'Currency'"), "rich");
    store->SetInt("Other", 1);
    store->DeleteKey("Currency");
    EXPECT_EQ(raw.Scalar("SELECT group_concat(key) FROM preferences"), "Other");
    store->DeleteAll();
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM preferences"), "0");
}

TEST(SqlitePreferenceStore, ABatchReachesTheFileAtItsOutermostCommit) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    RawSqlite raw(file);
    ASSERT_TRUE(raw.Ok());
    // The sorted subquery gives the joined keys a steady order, and coalesce turns the NULL of an
    // empty table into an empty string.
    const std::string keys =
        "SELECT coalesce(group_concat(key), '') FROM (SELECT key FROM preferences ORDER BY key)";
    // Written outside any batch, so it is the one row the other connection sees until the outer
    // batch ends.
    store->SetInt("Gone", 1);
    {
        engine::PreferenceBatch outer(*store);
        store->SetFloat("Currency", 8.0f);
        {
            // Leaving this inner block commits nothing; its changes wait for the outer batch, the
            // deletion included.
            engine::PreferenceBatch inner(*store);
            store->SetString("OrdersSave", "{}");
            store->DeleteKey("Gone");
        }
        EXPECT_EQ(raw.Scalar(keys), "Gone") << "an inner commit wrote early";
        EXPECT_EQ(store->GetFloat("Currency"), 8.0f) << "reads see the batch at once";
    }
    // Both blocks have ended: the two new keys and the deletion arrive together.
    EXPECT_EQ(raw.Scalar(keys), "Currency,OrdersSave");
    store->SetInt("After", 2);  // single writes go straight to the file again
    EXPECT_EQ(raw.Scalar(keys), "After,Currency,OrdersSave");
}

TEST(SqlitePreferenceStore, FlushMovesEverythingIntoTheMainFile) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    const auto key = [](int i) {
        std::string text = "k";
        text += std::to_string(i);
        return text;
    };
    for (int i = 0; i < 50; ++i) store->SetInt(key(i), i);
    store->Flush();

    // The main file alone, without its write-ahead log, must now hold every value.
    const fs::path copy = folder / "copy.sqlite";
    // The store is still open, so closing it cannot have emptied the log. Any row that Flush left
    // in the "-wal" file would be missing from the copy and read as -1.
    fs::copy_file(file, copy);
    auto fromCopy = OpenSqlitePreferenceStore(copy);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fromCopy->GetInt(key(i), -1), i);
}

TEST(SqlitePreferenceStore, CreatesMissingFolders) {
    TempFolder folder;
    // None of the three folders exists yet.
    const fs::path file = folder / "a" / "b" / "c" / "prefs.sqlite";
    ExpectWorkingFileStore(file);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(SqlitePreferenceStore, RowsOfUnknownKindAreSkippedAndTheRestLoads) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // The temporary store closes at the end of this statement, before the raw connection edits the
    // file.
    OpenSqlitePreferenceStore(file)->SetInt("good", 1);
    {
        RawSqlite raw(file);
        // Two rows the store would not write itself: kind 9, and a number above the 32-bit maximum
        // of 2147483647.
        ASSERT_EQ(raw.Exec("INSERT INTO preferences VALUES ('future', 9, 1, NULL, NULL)"), SQLITE_OK);
        ASSERT_EQ(raw.Exec("INSERT INTO preferences VALUES ('too big', 0, 99999999999, NULL, NULL)"),
                  SQLITE_OK);
    }
    LogCapture log;
    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("future"));
    EXPECT_FALSE(store->HasKey("too big"));
    EXPECT_TRUE(log.Contains("Skipped 2 unreadable saved values"));
    EXPECT_TRUE(log.Contains("\"too big\" (beyond 32 bits)"));
    EXPECT_TRUE(log.Contains("\"future\" (of an unknown kind)"));
    // Unreadable rows are no reason to give up the file; it stays in place with the good ones.
    EXPECT_TRUE(MovedAside(file).empty());
}

// --- Files that cannot be a store -------------------------------------------------------------

std::string RandomBytes(std::size_t count, unsigned seed) {
    // The same count and seed give the same bytes, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real store whose table pages are then overwritten, leaving the header intact.
std::string CorruptedStore(const fs::path& scratch) {
    {
        // 400 values of 100 characters take far more than 4096 bytes, so there is enough behind
        // the first page to damage. The store closes before the file is read, which brings the
        // rows into the main file.
        auto store = OpenSqlitePreferenceStore(scratch);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(scratch);
    const std::string noise = RandomBytes(bytes.size(), 7);
    // The first 4096 bytes, SQLite's default page size, stay as they were. The file therefore
    // still looks like a database when it is opened.
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = noise[i];
    return bytes;
}

// A sound database with a table of the same name but other columns, so finding a table called
// "preferences" is not enough to accept a file.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE preferences (name TEXT, setting BLOB); INSERT INTO preferences VALUES ('a', 1)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

// A file the store may meet at its path, and whether it has to be moved aside. An error line is
// expected exactly when it is.
struct BadFileCase {
    const char* name;
    // The scratch path is for cases that build a real database first and return its bytes; the
    // others ignore it.
    std::function<std::string(const fs::path& scratch)> bytes;
    bool movedAside;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

// The header literal has 15 visible characters. Asking for 16 includes its closing NUL, which
// belongs to SQLite's 16-byte signature.
const BadFileCase kBadFiles[] = {
    {"RandomBytes", [](const fs::path&) { return RandomBytes(8192, 1); }, true},
    {"TextFile", [](const fs::path&) { return std::string("Currency=10000\nSound=1\n"); }, true},
    {"SqliteHeaderThenNoise",
     [](const fs::path&) { return std::string("SQLite format 3", 16) + RandomBytes(4096, 2); }, true},
    {"CorruptedPages", CorruptedStore, true},
    {"OtherProgramsDatabase", ForeignDatabase, true},
    // Too short for SQLite's header: SQLite itself would take them as empty and overwrite them.
    {"OneByte", [](const fs::path&) { return std::string("x"); }, true},
    {"NinetyNineBytes", [](const fs::path&) { return std::string(99, 'z'); }, true},
    // SQLite treats an empty file as an empty database: nothing to rescue, just use it.
    {"EmptyFile", [](const fs::path&) { return std::string(); }, false},
};

class BadPreferenceFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadPreferenceFileTest, IsMovedAsideAndAFreshStoreWorks) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // The scratch file shares the folder, but its name does not start with "prefs.sqlite", so
    // MovedAside passes over it.
    const std::string bytes = GetParam().bytes(folder / "scratch.sqlite");
    WriteBytes(file, bytes);

    // Has to exist before the store opens, because the lines checked below are written while it
    // opens.
    LogCapture log;
    {
        auto store = OpenSqlitePreferenceStore(file);
        EXPECT_TRUE(store->Keys().empty());
    }
    const std::vector<fs::path> moved = MovedAside(file);
    if (GetParam().movedAside) {
        ASSERT_EQ(moved.size(), 1u);
        // The rescued file is byte for byte the one found, so nothing may write to it before it is
        // moved.
        EXPECT_TRUE(SameBytes(ReadBytes(moved.front()), bytes));
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        // The message must name the new place, so that the file can be found again.
        EXPECT_TRUE(log.Contains("moved it to \"" + moved.front().string() + "\""));
    } else {
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
    // The path is opened again after the first recovery, and a new value has to last across a
    // close.
    ExpectWorkingFileStore(file);
}

INSTANTIATE_TEST_SUITE_P(Files, BadPreferenceFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SqlitePreferenceStore, FolderAtThePathIsMovedAsideWithItsContents) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // This puts a folder where the database file should be.
    WriteBytes(file / "inside.txt", "keep me");

    LogCapture log;
    ExpectWorkingFileStore(file);
    const auto moved = MovedAside(file);
    ASSERT_EQ(moved.size(), 1u);
    // The folder was moved as a whole, so its content is found under the new name.
    EXPECT_EQ(ReadBytes(moved.front() / "inside.txt"), "keep me");
    EXPECT_TRUE(log.Contains("not a regular file"));
}

TEST(SqlitePreferenceStore, UnreadableFileIsMovedAside) {
    // Root ignores permission bits, so the chmod below would have no effect without giving up
    // those rights.
    testing_support::AsUnprivilegedUser([] {
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        {
            auto store = OpenSqlitePreferenceStore(file);
            store->SetInt("old", 1);
        }
        // Read while the permissions still allow it, to compare with the moved file at the end.
        const std::string bytes = ReadBytes(file);
        ASSERT_EQ(chmod(file.c_str(), 0), 0);

        LogCapture log;
        ExpectWorkingFileStore(file);
        const auto moved = MovedAside(file);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        // The mode moves along with the file, so it must be made readable again before its bytes
        // can be compared.
        ASSERT_EQ(chmod(moved.front().c_str(), 0600), 0);
        EXPECT_TRUE(SameBytes(ReadBytes(moved.front()), bytes));
    });
}

TEST(SqlitePreferenceStore, StaleWriteAheadLogGoesAsideWithItsFile) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    WriteBytes(file, RandomBytes(4096, 3));
    // SQLite finds a log by the name of its main file. Left behind, this one would lie beside the
    // fresh database as if it belonged to it.
    WriteBytes(folder / "prefs.sqlite-wal", "old log");

    ExpectWorkingFileStore(file);
    const auto moved = MovedAside(file);
    ASSERT_EQ(moved.size(), 1u);
    // The log takes the new name of its file plus "-wal", so the pair still fits together.
    EXPECT_EQ(ReadBytes(moved.front().string() + "-wal"), "old log");
}

TEST(SqlitePreferenceStore, TwoFailuresInOneSecondKeepBothFiles) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    WriteBytes(file, "first");
    // Opening is enough to move the file aside; the store is dropped at once to free the path for
    // the second round.
    OpenSqlitePreferenceStore(file).reset();
    WriteBytes(file, "second");
    OpenSqlitePreferenceStore(file).reset();

    std::vector<std::string> contents;
    for (const auto& moved : MovedAside(file)) contents.push_back(ReadBytes(moved));
    // Folder entries come in no fixed order. The contents, not the stamped names, show that the
    // second rescue did not overwrite the first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Running out of file handles is the process's trouble, not the file's: the file stays where it is.
TEST(SqlitePreferenceStore, NoFileHandlesLeftDoesNotMoveAGoodFileAside) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    OpenSqlitePreferenceStore(file)->SetInt("saved", 5);
    const std::string bytes = ReadBytes(file);

    // The lowered limit applies to the whole process, so it is set in a child and the test runner
    // keeps its handles.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetConsoleEnabled(false);
        rlimit original{};
        getrlimit(RLIMIT_NOFILE, &original);
        // dup returns the lowest free number. With 0 to 4 in use that is 5, and a limit of 5
        // allows numbers up to 4 only, so nothing more can be opened. Only the soft limit is
        // lowered, which is why it can be raised again below.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit exhausted = original;
        exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
        int failures = 0;
        // Set up before the limit takes hold, so that it catches the message about the fallback.
        LogCapture log;
        setrlimit(RLIMIT_NOFILE, &exhausted);
        auto store = OpenSqlitePreferenceStore(file);
        setrlimit(RLIMIT_NOFILE, &original);  // the sanitizers' own checks need handles too
        if (!store) _exit(8);
        if (!log.Contains("in memory only")) failures |= 2;
        store->SetInt("during", 1);
        if (store->GetInt("during") != 1) failures |= 4;
        // The exit status carries the failed checks as bits, since a failed expectation in the
        // child would not reach the parent's test result.
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 2: no memory fallback reported, 4: memory store lost a value";

    EXPECT_TRUE(MovedAside(file).empty());
    // "during" went to memory alone; the file has not changed by a byte.
    EXPECT_TRUE(SameBytes(ReadBytes(file), bytes));
    // With handles available again, the same file opens as usual.
    EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetInt("saved"), 5);
}

TEST(SqlitePreferenceStore, UnusableFolderFallsBackToMemory) {
    TempFolder folder;
    WriteBytes(folder / "not-a-folder", "x");
    // The parent of this path is a regular file, so the folder can neither be used nor created.
    const fs::path file = folder / "not-a-folder" / "prefs.sqlite";

    LogCapture log;
    auto store = OpenSqlitePreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Contains("in memory only"));
    store->SetFloat("Currency", 12.5f);
    EXPECT_EQ(store->GetFloat("Currency"), 12.5f);
    // Flush has to be callable on the memory fallback too; callers need not know which store they
    // got.
    store->Flush();
    EXPECT_EQ(ReadBytes(folder / "not-a-folder"), "x");
}

// --- Writes that fail ---------------------------------------------------------------------------

struct OutageCase {
    const char* name;
    std::function<void(engine::PreferenceStore&)> during;
};

void PrintTo(const OutageCase& c, std::ostream* out) {
    *out << c.name;
}

const OutageCase kOutages[] = {
    {"SetInt", [](engine::PreferenceStore& s) { s.SetInt("during", 5); }},
    {"SetString", [](engine::PreferenceStore& s) { s.SetString("kept", "changed"); }},
    {"DeleteKey", [](engine::PreferenceStore& s) { s.DeleteKey("kept"); }},
    {"DeleteAll", [](engine::PreferenceStore& s) { s.DeleteAll(); }},
    {"SeveralWrites",
     [](engine::PreferenceStore& s) {
         // The same key is written twice with a deletion between, so the file must end up with the
         // last value, 2.
         s.SetInt("during", 1);
         s.DeleteKey("kept");
         s.SetInt("during", 2);
     }},
};

// "key=kind value" for every key, telling the kinds apart through the defaults.
std::vector<std::string> Snapshot(const engine::PreferenceStore& store) {
    std::vector<std::string> lines;
    for (const std::string& key : store.Keys()) {
        std::string line = key + "=";
        // A stored int comes back whatever the default is, so both reads agree. For any other kind
        // they give 1 and 2 and differ. The string "before" fails this test and the float test,
        // and its line becomes "kept=string before".
        if (store.GetInt(key, 1) == store.GetInt(key, 2))
            line += "int " + std::to_string(store.GetInt(key));
        else if (store.GetFloat(key, 1) == store.GetFloat(key, 2))
            line += "float " + std::to_string(store.GetFloat(key));
        else
            line += "string " + store.GetString(key);
        lines.push_back(line);
    }
    return lines;
}

class PreferenceOutageTest : public testing::TestWithParam<OutageCase> {};

// Another connection holds the write lock: writes fail, the run carries on with the right values, and the
// file catches up with the first write after the lock is gone.
TEST_P(PreferenceOutageTest, LockedFileCatchesUpAfterwards) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    // Gets every call the file store gets and never fails, so it shows what the file store should
    // hold at each point.
    auto reference = engine::CreateMemoryPreferenceStore();
    for (engine::PreferenceStore* s : {store.get(), reference.get()}) s->SetString("kept", "before");

    auto blocker = std::make_unique<RawSqlite>(file);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody yet.
    ASSERT_EQ(blocker->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    GetParam().during(*store);
    GetParam().during(*reference);
    // One line for the whole outage, even in the case that makes three writes.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // Reads give the new values although the file does not have them yet.
    EXPECT_EQ(Snapshot(*store), Snapshot(*reference));
    blocker->Exec("ROLLBACK");
    blocker.reset();

    // The first write after the lock is gone. It has to carry the waiting changes into the file
    // along with its own.
    for (engine::PreferenceStore* s : {store.get(), reference.get()}) s->SetInt("after", 9);
    EXPECT_TRUE(log.Contains("again after"));
    // Closed first, so that the snapshot below comes from the file and not from this store's
    // memory.
    store.reset();
    EXPECT_EQ(Snapshot(*OpenSqlitePreferenceStore(file)), Snapshot(*reference));
}

INSTANTIATE_TEST_SUITE_P(Writes, PreferenceOutageTest, testing::ValuesIn(kOutages),
                         [](const testing::TestParamInfo<OutageCase>& info) {
                             return std::string(info.param.name);
                         });

// A file-size limit stands in for a full disk. Runs in a child process so the limit stays there.
TEST(SqlitePreferenceStore, FullDiskKeepsTheRunGoingAndSavesWhatFits) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    OpenSqlitePreferenceStore(file)->SetInt("before", 1);
    // 2 MiB, eight times the 256 KiB limit set in the child, so this value can never fit.
    const std::string big(2 * 1024 * 1024, 'b');

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetConsoleEnabled(false);
        // Growing a file past the limit raises SIGXFSZ, which kills the process by default.
        // Ignored, the write fails with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        {
            // The inner block closes the store before _exit, which runs no destructors of its own.
            LogCapture log;
            auto store = OpenSqlitePreferenceStore(file);
            store->SetString("big", big);
            if (log.CountLevel(LogLevel::Error) != 1) failures |= 1;
            if (store->GetString("big") != big) failures |= 2;
            store->SetInt("small", 7);  // must not be held back by the value that does not fit
            if (store->GetInt("small") != 7) failures |= 4;
        }
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "bit 1: no single error logged, 2: value lost in memory, 4: small write lost";

    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetInt("small"), 7);
    // The large value stayed in the child's memory and ended with it, while the small one written
    // after it was saved.
    EXPECT_FALSE(store->HasKey("big"));
    RawSqlite raw(file);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
}

struct ReadOnlyCase {
    const char* name;
    // A writable folder still lets SQLite create its log files beside the database; a read-only
    // one does not even allow that.
    bool folderReadOnly;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyPreferenceFileTest : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyPreferenceFileTest, LoadsAndRefusesWritesWithoutCrashing) {
    const bool folderReadOnly = GetParam().folderReadOnly;
    // Root could write in spite of these modes, so the checks run without its rights.
    testing_support::AsUnprivilegedUser([folderReadOnly] {
        TempFolder folder;
        const fs::path dir = folder / "data";
        const fs::path file = dir / "prefs.sqlite";
        OpenSqlitePreferenceStore(file)->SetInt("saved", 3);
        // Taken before the modes change; the file must still hold exactly these bytes at the end.
        const std::string bytes = ReadBytes(file);
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        if (folderReadOnly) {
            ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
        }

        LogCapture log;
        {
            auto store = OpenSqlitePreferenceStore(file);
            EXPECT_EQ(store->GetInt("saved"), 3);
            store->SetInt("saved", 4);
            store->SetString("new", "n");
            store->Flush();
            // The new values count for this run, although they never reach the file.
            EXPECT_EQ(store->GetInt("saved"), 4);
            EXPECT_EQ(store->GetString("new"), "n");
            EXPECT_TRUE(log.Contains("Progress cannot be saved in"));
        }
        // Removing entries needs write permission on their folder, so it is given back before the
        // temporary folder is cleaned up.
        chmod(dir.c_str(), 0755);
        EXPECT_TRUE(MovedAside(file).empty());
        EXPECT_TRUE(SameBytes(ReadBytes(file), bytes));
    });
}

INSTANTIATE_TEST_SUITE_P(Permissions, ReadOnlyPreferenceFileTest,
                         testing::Values(ReadOnlyCase{"FileOnly", false},
                                         ReadOnlyCase{"FileAndFolder", true}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Where the file lives -----------------------------------------------------------------------

class ScopedEnv {
public:
    // No value unsets the variable, while an empty string sets it to empty; the path cases need
    // both.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied before the change, because setenv and unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

// The inputs that decide where the file lives. An input without a value is one that was not given
// or not set.
struct PathCase {
    const char* name;
    std::optional<std::string> dataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

// The cases fix the order: the data folder first, then XDG_DATA_HOME, then HOME. A data folder is
// used as given, even when relative, and takes the file directly; the other two add "fryday". An
// empty or relative XDG_DATA_HOME counts as not set.
const PathCase kPathCases[] = {
    {"DataDirWins", "/data/run1", "/xdg", "/home/cook", "/data/run1/prefs.sqlite"},
    {"RelativeDataDirKept", "saves", "/xdg", "/home/cook", "saves/prefs.sqlite"},
    {"XdgDataHome", std::nullopt, "/xdg", "/home/cook", "/xdg/fryday/prefs.sqlite"},
    {"HomeWithoutXdg", std::nullopt, std::nullopt, "/home/cook",
     "/home/cook/.local/share/fryday/prefs.sqlite"},
    {"EmptyXdgIgnored", std::nullopt, "", "/home/cook", "/home/cook/.local/share/fryday/prefs.sqlite"},
    {"RelativeXdgIgnored", std::nullopt, "relative", "/home/cook",
     "/home/cook/.local/share/fryday/prefs.sqlite"},
};

class PreferencePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PreferencePathTest, PicksTheExpectedFile) {
    const PathCase& c = GetParam();
    // Both variables are in place before the path is asked for and return to their old state when
    // the test ends, so one case cannot affect the next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    std::optional<fs::path> dataDir;
    if (c.dataDir) dataDir = *c.dataDir;
    EXPECT_EQ(engine::DefaultPreferencePath(dataDir), fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, PreferencePathTest, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
