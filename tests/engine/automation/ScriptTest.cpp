// The automation script format and the driver's own verbs.
#include <gtest/gtest.h>

#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Turns script text into commands with ParseScript, then runs such commands through the Automation
// service while the engine steps frames. A parsed command carries its verb, arguments, number and
// source line; a bad script gives an error with a line and a message instead. The AutomationTest
// fixture parses a script, loads it and runs what is due at once. After that, Frames moves the
// script on, and a command that waits holds back the ones after it.
TEST(ScriptParseTest, AcceptsEveryVerbAndSkipsCommentsAndBlankLines) {
    // Two lines test trimming: "key down W" ends in a carriage return, which must not become part
    // of W, and "quit" has blanks before it.
    const auto parsed = ParseScript(
        "# a comment\n"
        "\n"
        "wait 1.5\n"
        "frames 10\n"
        "key press E\n"
        "key down W\r\n"
        "mouse move 10 -5\n"
        "mouse click left\n"
        "click Settings Button\n"
        "teleport 1 0 -2.5\n"
        "aim Laptop\n"
        "clock advance 3600\n"
        "clock set 2026-12-24T08:00:00Z\n"
        "dump out/state.json\n"
        "screenshot shot.png\n"
        "hold E 1.25\n"
        "spawn Classic Burger Pack\n"
        "spawn \"Cola\" 1 0 -2.5\n"
        "   quit\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    ASSERT_EQ(parsed.commands.size(), 17u);
    // Index 13 is the hold command, whose seconds are kept in number.
    EXPECT_DOUBLE_EQ(parsed.commands[13].number, 1.25);
    // A spawn's name may hold spaces; three trailing numbers are where.
    EXPECT_EQ(parsed.commands[14].args, (std::vector<std::string>{"Classic Burger Pack"}));
    EXPECT_EQ(parsed.commands[15].args, (std::vector<std::string>{"Cola", "1", "0", "-2.5"}));
    EXPECT_EQ(parsed.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(parsed.commands[0].number, 1.5);
    EXPECT_EQ(parsed.commands[3].args, (std::vector<std::string>{"down", "W"}));
    // A name without quotes takes the rest of the line, blanks included, as one argument.
    EXPECT_EQ(parsed.commands[6].args, (std::vector<std::string>{"Settings Button"}));
    EXPECT_EQ(parsed.commands.back().verb, "quit");
}

TEST(ScriptParseTest, TrailingCommentsAndAByteOrderMarkAreNotPartOfTheCommands) {
    const auto parsed = ParseScript(
        "\xEF\xBB\xBF"
        "frames 10 # let the boot settle\n"
        "click \"Play # 2\"   # a quoted name keeps its hash\n"
        "aim Shelf#3\n"
        "wait 1.5#x\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 4);
    // No blank before it: the hash is part of the word.
    EXPECT_EQ(parsed.error->message, "not a number: 1.5#x");

    // The same kinds of line without the bad one, because a script with an error gives no commands
    // to look at.
    const auto good = ParseScript(
        "\xEF\xBB\xBF"
        "frames 10 # let the boot settle\nclick \"Play # 2\" # x\naim Shelf#3\n");
    ASSERT_FALSE(good.error) << good.error->message;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].verb, "frames");
    EXPECT_DOUBLE_EQ(good.commands[0].number, 10);
    // The quotes are removed, the hash inside them is kept, and the comment after them is dropped.
    EXPECT_EQ(good.commands[1].args, (std::vector<std::string>{"Play # 2"}));
    EXPECT_EQ(good.commands[2].args, (std::vector<std::string>{"Shelf#3"}));
}

TEST(ScriptParseTest, TheFirstBadLineIsReportedWithItsNumber) {
    struct Case {
        std::string script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command: jump"},
        {"wait soon\n", 1, "not a number: soon"},
        {"wait -1\n", 1, "out of range (0 to 1000000): -1"},
        {"frames 2.5\n", 1, "not a whole number: 2.5"},
        {"frames 2147483648\n", 1, "out of range (0 to 100000000): 2147483648"},
        {"frames 10 11\n", 1, "usage: frames N"},
        {"mouse move 1e300 0\n", 1, "out of range (-100000 to 100000): 1e300"},
        {"mouse move 1e999 0\n", 1, "number out of range: 1e999"},
        {"mouse move nan 0\n", 1, "not a number: nan"},
        {"teleport 0 inf 0\n", 1, "not a number: inf"},
        {"key press Banana\n", 1, "unknown key: Banana"},
        {"clock advance 3155760001\n", 1,
         "out of range (-3155760000 to 3155760000): 3155760001 (at most a century, in seconds)"},
        {"clock set 2026-03-01T09:30:00\n", 1,
         "not a UTC time: it must end in Z (YYYY-MM-DDTHH:MM:SSZ): 2026-03-01T09:30:00"},
        {"clock set 10000-01-01T00:00:00Z\n", 1,
         "not an ISO-8601 UTC time (YYYY-MM-DDTHH:MM:SSZ): 10000-01-01T00:00:00Z"},
        {"frames 1\n\xEF\xBB\xBF"
         "frames 2\n",
         2,
         "unknown command: \xEF\xBB\xBF"
         "frames"},
        {std::string(5000, ' ') + "quit\n", 1, "line longer than 4096 characters"},
        {"key hold E\n", 1, "expected down, up or press: hold"},
        {"key press\n", 1, "usage: key down|up|press NAME"},
        {"mouse click middle\n", 1, "usage: mouse down|up|click left|right"},
        {"mouse move 1\n", 1, "usage: mouse move DX DY"},
        {"teleport 1 2\n", 1, "usage: teleport X Y Z"},
        {"teleport 1 2 z\n", 1, "not a number: z"},
        {"# ok\nclock set tomorrow\n", 2, "not an ISO-8601 UTC time (YYYY-MM-DDTHH:MM:SSZ): tomorrow"},
        {"clock rewind 5\n", 1, "usage: clock advance SECONDS | clock set ISO-8601"},
        {"click\n", 1, "usage: click OBJECT-NAME"},
        {"quit now\n", 1, "usage: quit"},
        {"dump\n", 1, "usage: dump FILE"},
        {"screenshot a.png 320 2\n", 1, "usage: screenshot FILE [WIDTH]"},
        {"screenshot a.png 8\n", 1, "not a picture width (a whole number of pixels, 16 to 8192): 8"},
        {"screenshot a.png 320.5\n", 1, "not a picture width (a whole number of pixels, 16 to 8192): 320.5"},
        {"hold E\n", 1, "usage: hold KEY SECONDS"},
        {"hold E -1\n", 1, "out of range (0 to 1000000): -1"},
        {"spawn\n", 1, "usage: spawn TEMPLATE-ID [X Y Z]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto parsed = ParseScript(c.script);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, c.line);
        EXPECT_EQ(parsed.error->message, c.message);
        // One bad line voids the whole script: in the first case the good "wait 1" before it is
        // not returned either.
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(Script, AVerbASubsystemAddsIsCheckedByItsOwnRule) {
    EXPECT_TRUE(ParseScript("stamp paper\n").error) << "unknown before it is added";
    // The rule returns an empty string to accept or a message to refuse, and may change the
    // command in place, as "paper" becoming "paper!" shows.
    AddScriptVerb("stamp", [](ScriptCommand& c) -> std::string {
        if (c.args.size() != 1) return "usage: stamp WHAT";
        c.args[0] += "!";
        return {};
    });
    const auto parsed = ParseScript("frames 1\nstamp paper\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[1].args, std::vector<std::string>{"paper!"});
    const auto bad = ParseScript("stamp\n");
    ASSERT_TRUE(bad.error);
    // The rule's own message comes through unchanged as the parse error.
    EXPECT_EQ(bad.error->message, "usage: stamp WHAT");
}

class AutomationTest : public testing_support::EngineTest {
protected:
    // Adds the service on first use and returns the same one afterwards. The engine owns it, so
    // the pointer is only borrowed.
    Automation& Auto() {
        if (!_auto) _auto = &E().AddService(std::make_unique<Automation>());
        return *_auto;
    }
    // Returns nothing because ASSERT needs that. A failed ASSERT leaves just this function, and
    // the test goes on.
    void Load(const char* script) {
        auto parsed = ParseScript(script);
        ASSERT_FALSE(parsed.error);
        Auto().Load(std::move(parsed.commands));
        // Runs the commands that are due before any frame, up to the first one that waits.
        Auto().RunPending();
    }
    Automation* _auto = nullptr;
};

TEST_F(AutomationTest, WaitsCountFramesAndSecondsAndClockCommandsMoveTheWallClock) {
    Load("frames 10\nclock advance 60\nwait 1\nclock set 2027-01-01T00:00:00Z\n");
    // Taken after loading: "frames 10" is already holding, so the advance of 60 seconds has not
    // happened yet.
    const auto start = WallClock::UtcNow();
    int frames = 0;
    // The limit of 1000 frames ends the loop if the script never finishes.
    while (!Auto().IsFinished() && frames < 1000) {
        Frames(1);
        ++frames;
        if (frames == 9) {
            EXPECT_EQ(WallClock::UtcNow(), start) << "frames 10 holds the next command for ten frames";
        }
    }
    // Ten frames plus one second at 60 frames a second make 70; two more are allowed for where the
    // waits begin and end.
    EXPECT_GE(frames, 70);
    EXPECT_LE(frames, 72);
    EXPECT_EQ(WallClock::ToIso8601(WallClock::UtcNow()), "2027-01-01T00:00:00Z");
}

TEST_F(AutomationTest, VerbsWithNoActionFailWithALineNamingThem) {
    LogCapture log;
    // The script parses well, since "key" is a known verb; it fails when run because no action was
    // set for it. The script goes on past the failure and still finishes.
    Load("key press E\nframes 1\n");
    Frames(3);
    EXPECT_TRUE(Auto().IsFinished());
    ASSERT_EQ(Auto().Failures().size(), 1u);
    EXPECT_TRUE(log.Contains("script line 1: key: key is not available in this build"));
    // The same text appears in the log, the failure list and the dump.
    EXPECT_EQ(Auto().Dump()["script"]["failures"][0],
              "script line 1: key: key is not available in this build");
}

TEST_F(AutomationTest, ActionsThatWaitRunTheirFollowUpAfterwards) {
    std::vector<std::string> events;
    Auto().SetAction("key", [&](const ScriptCommand& c) {
        events.push_back("down " + c.args[1]);
        // Asks for a wait of one frame and gives the step to run after it. The key name is copied
        // into that step because it runs after this call has returned; the event list outlives it
        // and is taken by reference.
        return CommandOutcome::Frames(1, [&events, name = c.args[1]] { events.push_back("up " + name); });
    });
    Load("key press E\nquit\nframes 100\n");
    // Just the first half of the press has run: the pending follow-up also holds back "quit".
    EXPECT_EQ(events, (std::vector<std::string>{"down E"}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down E", "up E"}));
    EXPECT_TRUE(Application::IsQuitRequested());
    // Quitting ends the script at once, so the 100 frames after it are not waited for.
    EXPECT_TRUE(Auto().IsFinished());
}

TEST_F(AutomationTest, DumpHoldsTheEngineSectionsInOrderAndAddedOnes) {
    Auto().AddDumpSection("custom", [] { return nlohmann::ordered_json{{"a", 1}}; });
    Log::Info("hello dump");
    // Three frames are stepped so that the frame number in the dump is a known one.
    Frames(3);
    const auto dump = Auto().Dump();
    std::vector<std::string> keys;
    for (auto it = dump.begin(); it != dump.end(); ++it) keys.push_back(it.key());
    // The added section comes after the engine's own. There is no "script" entry here, as no
    // script was loaded.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "realtime", "scene", "log", "custom"}));
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["scene"], "Untitled");
    // Reads the newest log entry, so nothing may be logged during the three frames.
    EXPECT_EQ(dump["log"].back()["message"], "hello dump");
    EXPECT_EQ(dump["custom"]["a"], 1);
}

}  // namespace
