// A writer killed at a random moment loses no write it had acknowledged, and leaves a sound file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <random>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/RawSqlite.h"
#include "engine/persistence/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every round writes to the same file, so the round number keeps one round's rows from overwriting
// another's: round 2, index 15 gives "r2k15". That is what lets later rounds check the rows of
// earlier ones.
std::string KeyOf(int round, int index) {
    std::string key = "r";
    key += std::to_string(round);
    key += 'k';
    key += std::to_string(index);
    return key;
}
// Values are computed from the index alone, so the parent can work out what the child stored
// without being told. The range crosses zero: index 141 gives -13, index 144 gives 8.
int IntValueOf(int index) {
    return index * 7 - 1000;
}
// A quarter is exact in binary, so index 4 gives exactly 4.25 and the check can compare with plain
// equality.
float FloatValueOf(int index) {
    return static_cast<float>(index) + 0.25f;
}
// The padding cycles through 0 to 299 dots so that row sizes vary: index 302 ends in 2 dots. The
// number in front keeps values of equal padding distinct.
std::string StringValueOf(int index) {
    return "value " + std::to_string(index) + std::string(static_cast<std::size_t>(index % 300), '.');
}

// Two separate writes, the indexed key first and the counter second. A kill between them leaves
// the key without its counter, never the other way round.
void WriteOne(engine::PreferenceStore& store, int round, int index) {
    const std::string key = KeyOf(round, index);
    // The switch in the test below picks the expected kind by the same index % 3; change both
    // together.
    switch (index % 3) {
        case 0:
            store.SetInt(key, IntValueOf(index));
            break;
        case 1:
            store.SetFloat(key, FloatValueOf(index));
            break;
        default:
            store.SetString(key, StringValueOf(index));
            break;
    }
    store.SetInt("counter", index);  // the same row, rewritten every time
}

// Runs in the forked child and never returns: it ends by the parent's SIGKILL, or with exit code 3
// when an acknowledgement cannot be sent. The index starts again at 0 in each round.
[[noreturn]] void RunWriter(const fs::path& file, int round, int ackFd) {
    engine::Log::SetConsoleEnabled(false);
    auto store = engine::OpenSqlitePreferenceStore(file);
    for (int index = 0;; ++index) {
        WriteOne(*store, round, index);
        // Runs at index 63, 127, 191 and so on, before that index is acknowledged.
        if (index % 64 == 63) store->Flush();  // kills also land inside checkpoints
        // Sent only after WriteOne has returned. Any earlier, and a write that was still under way
        // could count as acknowledged. The fixed 32-bit size tells the reader where one number
        // ends.
        const std::int32_t ack = index;
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process.
        if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(3);
    }
}

// Reads acknowledgements until `stopAfter` is seen (or the pipe ends); returns the highest one, or -1.
int ReadAcks(int fd, int stopAfter) {
    // Below the first index, 0, so "nothing acknowledged" cannot be mistaken for a real one.
    int last = -1;
    std::int32_t ack = 0;
    // A read may return part of a number; this counts the bytes held so far, and the next read
    // continues behind them.
    std::size_t filled = 0;
    char* bytes = reinterpret_cast<char*>(&ack);
    while (last < stopAfter) {
        const ssize_t got = read(fd, bytes + filled, sizeof ack - filled);
        // Zero means every write end is closed, a negative result is an error. Either way a
        // half-received number is dropped.
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled == sizeof ack) {
            last = ack;
            filled = 0;
        }
    }
    return last;
}

// Each round forks a writer, waits for some acknowledgements, kills it, collects the remaining
// ones and then checks the file. The raw connection and the store are closed before the next fork,
// because an SQLite connection must not be carried into a child process.
TEST(PreferenceKill, EveryAcknowledgedWriteSurvivesSigkill) {
    fryday_test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // The fixed seed repeats the thresholds and delays from run to run; where exactly the kill
    // lands still depends on scheduling.
    std::mt19937 random(20240611);
    std::vector<int> acknowledged;  // per round, the highest acknowledged index

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(file, round, pipeFds[1]);
        }
        // The parent has to drop its own copy of the write end, or the second ReadAcks would never
        // see the pipe end and would block forever.
        close(pipeFds[1]);

        const int killAfter = std::uniform_int_distribution<int>(10, 400)(random);
        int last = ReadAcks(pipeFds[0], killAfter);
        // Up to 3 ms more, so the kill can land anywhere inside a write and not just behind an
        // acknowledgement.
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe were sent after their Set* returned: they count too.
        last = std::max(last, ReadAcks(pipeFds[0], std::numeric_limits<int>::max()));
        close(pipeFds[0]);
        int status = 0;
        // Once the child has been waited for, its locks on the file are gone and nothing writes to
        // it any more.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
        ASSERT_GE(last, killAfter) << "the writer died before it was killed";
        acknowledged.push_back(last);

        {
            // Looks at the file before the store opens it, since the store may move a damaged file
            // aside and start afresh.
            fryday_test::RawSqlite raw(file);
            ASSERT_TRUE(raw.Ok());
            EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
        }
        engine::LogCapture log;
        auto store = engine::OpenSqlitePreferenceStore(file);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
        // May be ahead of the last acknowledgement: with 57 acknowledged, the writer may have
        // stored 58 and died before reporting it.
        EXPECT_GE(store->GetInt("counter", -1), last);
        // Earlier rounds are read again, so a later kill that damages old rows is noticed too.
        for (int r = 0; r <= round; ++r) {
            for (int index = 0; index <= acknowledged[static_cast<std::size_t>(r)]; ++index) {
                const std::string key = KeyOf(r, index);
                ASSERT_TRUE(store->HasKey(key)) << key << " was acknowledged but is missing";
                switch (index % 3) {
                    case 0:
                        ASSERT_EQ(store->GetInt(key), IntValueOf(index)) << key;
                        break;
                    case 1:
                        ASSERT_EQ(store->GetFloat(key), FloatValueOf(index)) << key;
                        break;
                    default:
                        ASSERT_EQ(store->GetString(key), StringValueOf(index)) << key;
                        break;
                }
            }
        }
    }
}

// A batch is one step: money taken and the order saved land together or not at all, however the
// writer dies. The three keys always tell the same round.
[[noreturn]] void RunBatchWriter(const fs::path& file, int ackFd) {
    engine::Log::SetConsoleEnabled(false);
    auto store = engine::OpenSqlitePreferenceStore(file);
    for (int index = 0;; ++index) {
        {
            // The batch commits when this block ends, so the acknowledgement below it follows the
            // commit.
            engine::PreferenceBatch batch(*store);
            // Whole numbers of this size are exact in a float: index 41 gives 999959, which the
            // parent can compare for equality.
            store->SetFloat("Currency", 1.0e6f - static_cast<float>(index));
            store->SetString("OrdersSave", StringValueOf(index));
            store->SetInt("OrderNo", index);
        }
        const std::int32_t ack = index;
        if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(3);
    }
}

TEST(PreferenceKill, ABatchLandsWholeOrNotAtAll) {
    fryday_test::TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunBatchWriter(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        const int killAfter = std::uniform_int_distribution<int>(5, 300)(random);
        int last = ReadAcks(pipeFds[0], killAfter);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 2000)(random)));
        kill(child, SIGKILL);
        // The second call returns -1 when the pipe held nothing more, hence the max.
        last = std::max(last, ReadAcks(pipeFds[0], std::numeric_limits<int>::max()));
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        auto store = engine::OpenSqlitePreferenceStore(file);
        // This value decides what the other two keys must hold. It may be one past the last
        // acknowledgement, when a batch was committed but not yet reported; 41 here demands the
        // Currency and OrdersSave of index 41.
        const int orderNo = store->GetInt("OrderNo", -1);
        EXPECT_GE(orderNo, last) << "an acknowledged batch is missing";
        EXPECT_EQ(store->GetFloat("Currency"), 1.0e6f - static_cast<float>(orderNo));
        EXPECT_EQ(store->GetString("OrdersSave"), StringValueOf(orderNo));
    }
}

}  // namespace
