// The SQLite store on a real, tiny file system (a size-limited tmpfs): filling the disk, freeing it,
// a kill, and a data folder that cannot be written at all.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/RawSqlite.h"
#include "engine/persistence/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::OpenSqlitePreferenceStore;
using fryday_test::TempFolder;

// A tmpfs of `size` mounted on a fresh folder; the test is skipped where mounting is not allowed.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) {
        const std::string options = std::string("size=") + size + ",mode=0755";
        _mounted = mount("fryday-test", _folder.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!_mounted) _why = std::strerror(errno);
    }
    ~SmallDisk() {
        if (_mounted) umount2(_folder.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return _mounted; }
    const std::string& Why() const { return _why; }
    fs::path operator/(const std::string& name) const { return _folder / name; }
    bool RemountReadOnly() {
        return mount(nullptr, _folder.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Writes a file until the disk refuses another byte.
    void Fill(const std::string& name) {
        std::FILE* f = std::fopen((*this / name).c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string chunk(4096, 'f');
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

private:
    TempFolder _folder;
    bool _mounted = false;
    std::string _why;
};

// Fill the disk, play on, free it, play more, be killed: every change made once there was room again
// is there after the restart, and so is every change that waited in memory through the outage.
TEST(SmallDiskTest, ChangesWaitInMemoryUntilThereIsRoomAndSurviveAKill) {
    SmallDisk disk("512k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    const fs::path file = disk / "prefs.sqlite";
    OpenSqlitePreferenceStore(file)->SetFloat("Currency", 100);

    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ack[0]);
        engine::Log::SetConsoleEnabled(false);
        LogCapture log;
        auto store = OpenSqlitePreferenceStore(file);
        disk.Fill("filler");
        // Play on a full disk: the game goes on with the right values in memory.
        for (int i = 0; i < 120; ++i) {
            store->SetFloat("Currency", 100.0f + static_cast<float>(i));
            store->SetString("Shelf" + std::to_string(i) + "_Save", std::string(900, 'a' + i % 26));
        }
        int failures = 0;
        if (log.CountLevel(LogLevel::Error) != 1) failures |= 1;
        if (!log.Contains("Progress is not being saved")) failures |= 2;
        std::error_code ec;
        fs::remove(disk / "filler", ec);
        // The first change after space returns writes everything that waited.
        store->SetInt("EnergyCurrency", 5);
        if (!log.Contains("saved to")) failures |= 4;
        for (int i = 0; i < 50; ++i) store->SetInt("OrderNo", i);
        const char done = static_cast<char>(failures);
        if (write(ack[1], &done, 1) != 1) _exit(9);
        raise(SIGKILL);  // no destructor, no flush: what is on disk is all there is
        _exit(8);
    }
    close(ack[1]);
    char failures = -1;
    ASSERT_EQ(read(ack[0], &failures, 1), 1);
    close(ack[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(failures, 0) << "bit 1: not exactly one error line, 2: no plain message, 4: no recovery line";

    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(store->GetInt("EnergyCurrency"), 5);
    EXPECT_EQ(store->GetInt("OrderNo"), 49);
    EXPECT_FLOAT_EQ(store->GetFloat("Currency"), 219);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(store->GetString("Shelf" + std::to_string(i) + "_Save"), std::string(900, 'a' + i % 26))
            << i;
    fryday_test::RawSqlite raw(file);
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
}

// Single-key transactions would grow the write-ahead log without end between checkpoints; it stays
// small, so a nearly full disk still takes the next write.
TEST(SmallDiskTest, TheWriteAheadLogStaysSmall) {
    SmallDisk disk("2m");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    const fs::path file = disk / "prefs.sqlite";
    auto store = OpenSqlitePreferenceStore(file);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->SetString("Key" + std::to_string(i % 40), std::string(200, 'x'));
        std::error_code ec;
        largest = std::max(largest, fs::file_size(file.string() + "-wal", ec));
    }
    EXPECT_LE(largest, 400u * 1024u);
}

// A data folder that cannot be written: the values load, one line says plainly that nothing is saved
// there and where, and no line promises a retry.
TEST(SmallDiskTest, AReadOnlyDataFolderSaysOnceThatProgressCannotBeSavedThere) {
    SmallDisk disk("512k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    const fs::path file = disk / "prefs.sqlite";
    {
        auto store = OpenSqlitePreferenceStore(file);
        store->SetFloat("Currency", 250);
        store->Flush();
    }
    ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
    LogCapture log;
    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_FLOAT_EQ(store->GetFloat("Currency"), 250);
    store->SetFloat("Currency", 300);
    store->SetInt("EnergyCurrency", 3);
    EXPECT_FLOAT_EQ(store->GetFloat("Currency"), 300);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().front().message.find(file.string()), std::string::npos)
        << log.Lines().front().message;
    EXPECT_FALSE(log.Contains("retried"));
}

}  // namespace
