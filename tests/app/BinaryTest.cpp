// The game binary as a user runs it: exit codes, messages, the state dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// exitCode keeps -1 if the program could not be started or did not exit normally, so such a run
// matches none of the codes the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunFryday(const std::string& args) {
    // Error output is merged into standard output, so a test finds a message whichever stream it
    // was printed on.
    const std::string command = std::string(FRYDAY_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    // pclose waits for the program to end and returns a wait status, not an exit code. WEXITSTATUS
    // has a meaning only after a normal exit; death by a signal becomes -1.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives each test a scratch folder named after the process id and the test, so tests running in
// parallel processes do not share a store. The folder is cleared before use as well as afterwards,
// because an earlier process with the same id may have left one behind.
class BinaryTest : public ::testing::Test {
protected:
    BinaryTest() {
        _dir = fs::temp_directory_path() / ("fryday-binary-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~BinaryTest() override { fs::remove_all(_dir); }
    std::string Path(const char* name) const { return (_dir / name).string(); }
    void Write(const char* name, const std::string& text) const { std::ofstream(_dir / name) << text; }
    // Parsing runs with exceptions off: a missing or malformed file gives a discarded value, for
    // which is_object() is false. Tests can therefore fail with the program's output instead of a
    // parse exception.
    nlohmann::json ReadJson(const char* name) const {
        std::ifstream in(_dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The runs of one test share this data folder, so a later run sees the store an earlier one
    // left. The fixture does not create it; tests that plant a store make the folder first.
    std::string Common() const { return "--headless --data-dir " + Path("data"); }
    fs::path _dir;
};

TEST_F(BinaryTest, HeadlessRunWritesTheStateDumpWhenItEnds) {
    const auto r = RunFryday(Common() + " --frames 30 --seed 3 --dump-state " + Path("state.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto dump = ReadJson("state.json");
    ASSERT_TRUE(dump.is_object()) << r.output;
    EXPECT_EQ(dump["frame"], 30);
    // A headless run counts 1/60 second for each frame, however long the frame really took: 30 /
    // 60 = 0.5.
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(dump["scene"].is_string());
    EXPECT_TRUE(dump["log"].is_array());
    EXPECT_TRUE(fs::exists(_dir / "data" / "prefs.sqlite"));
}

TEST_F(BinaryTest, CrowdBenchPutsItsWalkersInTheLevelAndPrintsOneJsonLine) {
    // The bench fails (exit code 1) when the level does not come up or a walker cannot be placed.
    const auto r = RunFryday(Common() + " --bench crowd --agents 4 --frames 60");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Other output may come before the result, so the last line that is not empty is taken as the
    // JSON.
    std::string line, next;
    for (std::istringstream lines(r.output); std::getline(lines, next);)
        if (!next.empty()) line = next;
    const auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << r.output;
    EXPECT_EQ(json["bench"], "crowd");
    EXPECT_EQ(json["agents"], 4);
    EXPECT_EQ(json["frames"], 60);
    EXPECT_GT(json["meshBuildMs"].get<double>(), 0.0);
    EXPECT_EQ(json["agentsOnMesh"], 4);
    // These figures depend on how the walkers happen to move, so only their presence and type are
    // checked. contains() comes first because reading a missing key of a const object is
    // undefined.
    for (const char* figure :
         {"overlappingPairsPerFrame", "deepOverlaps", "deepOverlapShare", "minimumDistance",
          "longestCloseSeconds", "walks", "earlyWalkEnds", "earlyWalkEndShare", "watchdogFirings"})
        EXPECT_TRUE(json.contains(figure) && json[figure].is_number()) << figure;
}

TEST_F(BinaryTest, BadOptionsAreRefusedWithExitCodeTwo) {
    // One case each for an unknown option, a value that is no number, a missing value and an
    // unknown bench name. None passes --headless, so the refusal has to come before a window is
    // needed.
    for (const char* args : {"--bogus", "--frames x", "--seed", "--bench nosuch"}) {
        SCOPED_TRACE(args);
        const auto r = RunFryday(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find("fryday: "), std::string::npos) << r.output;
    }
    EXPECT_EQ(RunFryday("--help").exitCode, 0);
    const auto v = RunFryday("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.output.find("Fry Day "), std::string::npos);
}

TEST_F(BinaryTest, AScriptEndsTheRunAfterItsLastCommandAndABadLineStopsIt) {
    // No --frames is given, so the script alone decides the length. Frames add up across commands:
    // the first dump is taken at 12, and the run ends at 12 + 3 = 15.
    Write("ok.txt", "frames 12\ndump " + Path("mid.json") + "\nframes 3\n");
    auto r = RunFryday(Common() + " --script " + Path("ok.txt") + " --dump-state " + Path("end.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson("mid.json")["frame"], 12);
    EXPECT_EQ(ReadJson("end.json")["frame"], 15);

    // quit takes effect at once: the run ends at frame 2 and the 500 frames after it are not
    // played.
    Write("quit.txt", "frames 2\nquit\nframes 500\n");
    r = RunFryday(Common() + " --script " + Path("quit.txt") + " --dump-state " + Path("quit.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson("quit.json")["frame"], 2);

    Write("bad.txt", "frames 1\n# fine\nfly away\n");
    r = RunFryday(Common() + " --script " + Path("bad.txt"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("bad.txt:3: unknown command: fly"), std::string::npos) << r.output;
}

TEST_F(BinaryTest, ACorruptStoreIsMovedAsideAndTheGameStillStarts) {
    fs::create_directories(_dir / "data");
    // Plain text lacks the header that SQLite expects at the start of a database file.
    Write("data/prefs.sqlite", "this is not a database, just some text that someone wrote here");
    const auto r = RunFryday(Common() + " --frames 5");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    bool movedAside = false;
    // Only the start of the name is compared, which leaves the program free to add a suffix.
    // find() == 0 means that the name begins with the text.
    for (const auto& entry : fs::directory_iterator(_dir / "data"))
        movedAside |= entry.path().filename().string().find("prefs.sqlite.corrupt") == 0;
    EXPECT_TRUE(movedAside);
}

TEST_F(BinaryTest, RunsLeaveBackupsThatCanBeListedAndRestored) {
    // Before the first run, listing succeeds with a message, while restoring fails with 1: the
    // options are valid, but there is nothing to restore.
    auto r = RunFryday("--data-dir " + Path("data") + " --list-backups");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No backups"), std::string::npos) << r.output;
    EXPECT_EQ(RunFryday("--data-dir " + Path("data") + " --restore-backup").exitCode, 1);

    // One at start and one at quit, even when the run ends before the first is copied.
    ASSERT_EQ(RunFryday(Common() + " --frames 1").exitCode, 0);
    r = RunFryday("--data-dir " + Path("data") + " --list-backups");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The line break and the two spaces pin the number to the start of a row, so a digit inside a
    // time or size cannot match.
    EXPECT_NE(r.output.find("\n1  "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n2  "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" UTC  "), std::string::npos) << r.output;

    r = RunFryday("--data-dir " + Path("data") + " --restore-backup 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool keptAside = false;
    // A restore keeps the store it replaces under a new name. The run after it shows that the game
    // starts on the restored one.
    for (const auto& entry : fs::directory_iterator(_dir / "data"))
        keptAside |= entry.path().filename().string().starts_with("prefs.sqlite.before-restore-");
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(RunFryday(Common() + " --frames 5").exitCode, 0);
}

// Everything a user can get wrong on the command line stops the run at once, with a message that says
// what was wrong, before any window would open.
TEST_F(BinaryTest, BadPathsAndTimesStopTheRunAtOnceWithExitCodeTwo) {
    fs::create_directories(_dir / "folder");
    // Opening a pipe for reading blocks until a writer appears, and /dev/zero has no end. The
    // program must look at the file type before reading, or these cases would hang the test.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the "f" of "frames" is one. Here the file also serves as an existing path that
    // is not a folder.
    Write("bom.txt",
          "\xEF\xBB\xBF"
          "frames 1\n");
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--script " + Path("missing.txt"),
         "Cannot read the script \"" + Path("missing.txt") + "\": no such file"},
        {"--script " + Path("folder"), "it is a folder, not a file"},
        {"--script " + Path("fifo"), "it is not a regular file"},
        {"--script /dev/zero", "it is not a regular file"},
        {"--assets-dir " + Path("missing"), "--assets-dir \"" + Path("missing") + "\": no such folder"},
        {"--assets-dir " + Path("bom.txt"), "not a folder"},
        {"--clock 2026-03-01T09:30:00", "it must end in Z"},
        {"--clock 2262-04-12T00:00:00", "it must end in Z"},
        {"--clock 10000-01-01T00:00:00Z", "not an ISO-8601 UTC time"},
        {"--clock 1969-12-31T00:00:00Z", "the year must be from 1970 to 9999"},
    };
    // --frames 5 makes a run that wrongly accepts its arguments end by itself, so the test fails
    // instead of waiting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunFryday(Common() + " --frames 5 " + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(BinaryTest, ScriptsReadAsTheirWritersMeantThem) {
    // An empty script leaves the run to --frames; a byte-order mark and trailing comments are fine.
    Write("empty.txt", "# nothing to do yet\n");
    // A script with no commands does not end the run at frame 0; the --frames limit of 20 still
    // applies.
    auto r = RunFryday(Common() + " --frames 20 --script " + Path("empty.txt") + " --dump-state " +
                       Path("e.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson("e.json")["frame"], 20);

    // A century of 365.25-day years is 36525 * 86400 = 3155760000 seconds, and the script asks for
    // one second more. The limit is checked while reading, so the run stops with the file name and
    // line.
    Write("bom.txt",
          "\xEF\xBB\xBF"
          "frames 7 # settle\nclock set 2262-04-12T00:00:00Z\nclock advance 3155760001\n");
    r = RunFryday(Common() + " --script " + Path("bom.txt") + " --dump-state " + Path("b.json"));
    EXPECT_EQ(r.exitCode, 2) << "a clock advance beyond a century is refused when the script is read";
    EXPECT_NE(r.output.find("bom.txt:3: out of range"), std::string::npos) << r.output;

    // Two days (172800 seconds) is an advance the reader accepts, but from the last day of 9999 it
    // leads past the clock's range. That shows only when the command runs: the game still exits
    // with 0 and lists the failure in the dump. The clock commands use no frames, so the count
    // stays 7.
    Write("bom.txt",
          "\xEF\xBB\xBF"
          "frames 7 # settle\nclock set 9999-12-31T00:00:00Z\nclock advance 172800\n");
    r = RunFryday(Common() + " --script " + Path("bom.txt") + " --dump-state " + Path("b.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto dump = ReadJson("b.json");
    EXPECT_EQ(dump["frame"], 7);
    ASSERT_EQ(dump["script"]["failures"].size(), 1u) << dump["script"].dump();
    EXPECT_NE(
        dump["script"]["failures"][0].get<std::string>().find("script line 3: clock: the clock would leave"),
        std::string::npos);
}

TEST_F(BinaryTest, TheEndOfRunDumpMatchesALiveDumpOfTheSameFrame) {
    // The live dump is the script's last command, so no frame passes between it and the dump at
    // the end. Any difference would come from shutting down before the state is written.
    Write("s.txt", "frames 400\ndump " + Path("live.json") + "\n");
    const auto r = RunFryday(Common() + " --script " + Path("s.txt") + " --dump-state " + Path("end.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto live = ReadJson("live.json");
    const auto end = ReadJson("end.json");
    ASSERT_TRUE(live.is_object() && end.is_object());
    EXPECT_EQ(end["frame"], live["frame"]);
    // Checked first so that the comparison below covers a camera that is following the player, not
    // two that have no target yet.
    EXPECT_TRUE(live["camera"]["isPlayerTargeted"].get<bool>());
    EXPECT_EQ(end["camera"], live["camera"]);
    EXPECT_EQ(end["player"], live["player"]);
}

TEST_F(BinaryTest, AStateDumpThatCannotBeWrittenSaysWhy) {
    // On Linux /dev/full opens normally but fails every write with "No space left on device", so
    // the error appears only once data is written out. The options are valid, hence exit code 1
    // and not 2.
    const auto r = RunFryday(Common() + " --frames 3 --dump-state /dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Cannot write the state dump to \"/dev/full\": No space left on device"),
              std::string::npos)
        << r.output;
}

TEST_F(BinaryTest, OpeningErrorsOfTheStoreStayInTheDumpsLog) {
    fs::create_directories(_dir / "data");
    // One byte of text, which is where the "(1 bytes)" in the expected message comes from.
    Write("data/prefs.sqlite", "x");
    const auto r = RunFryday(Common() + " --frames 2 --dump-state " + Path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool found = false;
    const auto dump = ReadJson("d.json");
    // The store is opened early in the run, and its message must still be in the log when the
    // final dump is written. Its position there does not matter.
    for (const auto& line : dump["log"])
        found |= line["message"].get<std::string>().find("is not a SQLite database (1 bytes)") !=
                 std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(BinaryTest, DayBenchServesTheFirstWaveAndPrintsOneJsonLine) {
    // The bench fails (exit code 1) when the restaurant does not come up.
    const auto r = RunFryday(Common() + " --bench day --frames 120");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string line, next;
    for (std::istringstream lines(r.output); std::getline(lines, next);)
        if (!next.empty()) line = next;
    const auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << r.output;
    EXPECT_EQ(json["bench"], "day");
    EXPECT_EQ(json["frames"], 120);
    EXPECT_EQ(json["customersSpawned"], 15) << "the first wave of three tables and eight more";
    // The bare crowd has to be as large as the customer crowd, or the two median times could not
    // be compared.
    EXPECT_EQ(json["bareCrowdAgents"], 15);
    EXPECT_GE(json["seats"], 8) << "the seats of the open dining room";
    EXPECT_TRUE(json["stuckRemovedPerDay"].is_array());
    for (const char* key :
         {"medianFrameMs", "p95FrameMs", "customersMedianMs", "bareCrowdMedianMs", "crowdShare"})
        EXPECT_TRUE(json[key].is_number()) << key;
}

}  // namespace
