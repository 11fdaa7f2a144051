// Backups of the preference store: taken a few pages a frame, rotated, restored, and used when the store
// itself is found damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceBackups.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/RawSqlite.h"
#include "engine/persistence/TempFolder.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using engine::ListPreferenceBackups;
using engine::LogCapture;
using engine::OpenSqlitePreferenceStore;
using engine::PreferenceBackups;
using fryday_test::RawSqlite;
using fryday_test::TempFolder;
using fryday_test::WriteBytes;

// Enough rows that a one-page step cannot copy the store at once.
void FillStore(engine::PreferenceStore& store) {
    for (int i = 0; i < 100; ++i) store.SetString("Shelf" + std::to_string(i), std::string(200, 'x'));
}

// Runs the frames of one backup; returns how many frames it took.
int TakeBackup(PreferenceBackups& backups) {
    backups.Begin();
    int frames = 0;
    while (backups.InProgress() && frames < 10000) {
        backups.Update(1.0 / 60.0);
        ++frames;
    }
    return frames;
}

std::string SavedValue(const fs::path& file) {
    RawSqlite raw(file);
    return raw.Scalar("SELECT int_value FROM preferences WHERE key = 'Money'");
}

// The file format's write and read versions: "2 2" for a write-ahead log, "1 1" for a rollback journal.
std::string FileFormatVersions(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return std::to_string(header[18]) + " " + std::to_string(header[19]);
}

TEST(PreferenceBackups, AreTakenInStepsEveryIntervalAndKeepTheNewestFive) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    FillStore(*store);
    PreferenceBackups backups(file, {.pagesPerStep = 1, .intervalSeconds = 600.0, .keep = 5});

    for (int value = 1; value <= 7; ++value) {
        store->SetInt("Money", value);
        EXPECT_GT(TakeBackup(backups), 1) << "a one-page step copied the whole store";
    }
    auto list = ListPreferenceBackups(file);
    ASSERT_EQ(list.size(), 5u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].file.string());
        EXPECT_EQ(SavedValue(list[i].file), std::to_string(7 - i)) << "newest first";
        EXPECT_EQ(engine::PreferenceBackupFault(list[i].file), "");
        EXPECT_EQ(FileFormatVersions(list[i].file), "1 1") << "a backup needs no write-ahead log beside it";
        EXPECT_FALSE(fs::exists(list[i].file.string() + "-wal"));
        EXPECT_EQ(list[i].time.size(), std::string("2026-12-25 01:57:00 UTC").size()) << list[i].time;
    }
    for (const auto& entry : fs::directory_iterator(engine::PreferenceBackupFolder(file)))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();

    // Play time alone starts the next one (naming it, then opening the store on the next frame); changes
    // made while it copies neither tear nor stall it, and it holds the store as it was when it opened it.
    backups.Update(599.0);
    EXPECT_FALSE(backups.InProgress());
    backups.Update(1.0);
    ASSERT_TRUE(backups.InProgress());
    store->SetInt("Money", 8);
    backups.Update(1.0 / 60.0);
    for (int frame = 0; backups.InProgress() && frame < 10000; ++frame) {
        store->SetInt("Money", 100 + frame);
        backups.Update(1.0 / 60.0);
    }
    list = ListPreferenceBackups(file);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_FALSE(backups.InProgress()) << "writes to the store kept the backup from finishing";
    EXPECT_EQ(SavedValue(list.front().file), "8");
    EXPECT_EQ(engine::PreferenceBackupFault(list.front().file), "");

    // At quit a backup under way is finished, and then the store as it is now is copied in one go.
    store->SetInt("Money", 10);
    backups.Begin();
    backups.Update(1.0 / 60.0);
    store->SetInt("Money", 11);
    backups.Complete();
    EXPECT_FALSE(backups.InProgress());
    list = ListPreferenceBackups(file);
    EXPECT_EQ(SavedValue(list[0].file), "11");
    EXPECT_EQ(SavedValue(list[1].file), "10");
}

TEST(PreferenceBackups, RestoreReplacesTheStoreAndKeepsTheCurrentFileAside) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    {
        auto store = OpenSqlitePreferenceStore(file);
        PreferenceBackups backups(file);
        for (int value = 1; value <= 3; ++value) {
            store->SetInt("Money", value);
            backups.Complete();
        }
        store->SetInt("Money", 99);
    }
    EXPECT_NE(engine::RestorePreferenceBackup(file, 4), "");
    EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetInt("Money"), 99) << "a refused restore changed the store";

    ASSERT_EQ(engine::RestorePreferenceBackup(file, 2), "");
    EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetInt("Money"), 2);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("prefs.sqlite.before-restore-") &&
            !entry.path().filename().string().ends_with("-wal") &&
            !entry.path().filename().string().ends_with("-shm"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(OpenSqlitePreferenceStore(aside.front())->GetInt("Money"), 99);
}

TEST(PreferenceBackups, ADamagedStoreLoadsTheNewestBackupThatReads) {
    struct Case {
        const char* name;
        int damagedNewest;  // how many of the newest backups are garbage
        int expected;       // Money after opening; 0 is a fresh store
    };
    for (const Case& c :
         {Case{"newest good", 0, 3}, Case{"newest unreadable", 1, 2}, Case{"none readable", 3, 0}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        {
            auto store = OpenSqlitePreferenceStore(file);
            PreferenceBackups backups(file);
            for (int value = 1; value <= 3; ++value) {
                store->SetInt("Money", value);
                backups.Complete();
            }
        }
        const auto list = ListPreferenceBackups(file);
        ASSERT_EQ(list.size(), 3u);
        for (int i = 0; i < c.damagedNewest; ++i)
            WriteBytes(list[static_cast<std::size_t>(i)].file, "not a database at all, just text");
        WriteBytes(file, "the store itself, overwritten with text");
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");

        LogCapture log;
        auto store = OpenSqlitePreferenceStore(file);
        EXPECT_EQ(store->GetInt("Money"), c.expected);
        EXPECT_EQ(log.Contains("loaded the newest good backup"), c.expected != 0);
        EXPECT_EQ(log.Count("Skipped preference backup"), c.damagedNewest);
        // What was loaded is on disk as the store, not only in memory.
        store->SetInt("Later", 1);
        store.reset();
        EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetInt("Money"), c.expected);
    }
}

TEST(PreferenceBackups, AReadOnlyBackupFolderIsLoggedOnceAndPlayGoesOn) {
    testing_support::AsUnprivilegedUser([] {
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        auto store = OpenSqlitePreferenceStore(file);
        store->SetInt("Money", 5);
        fs::create_directories(engine::PreferenceBackupFolder(file));
        ASSERT_EQ(chmod(engine::PreferenceBackupFolder(file).c_str(), 0500), 0);

        LogCapture log;
        PreferenceBackups backups(file);
        TakeBackup(backups);
        backups.Update(600.0);
        backups.Complete();
        EXPECT_FALSE(backups.InProgress());
        EXPECT_EQ(log.Count("Could not back up preferences"), 1);
        EXPECT_TRUE(ListPreferenceBackups(file).empty());
        store->SetInt("Money", 6);
        EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetInt("Money"), 6);
    });
}

}  // namespace
