// The command line: every option, and refusal of bad ones.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(OptionsTest, ParsesEveryOption) {
    // Parsing works on the strings alone, so the paths named here need not exist. Each option that
    // takes a value is followed by it as a separate argument.
    const auto r = app::ParseOptions({"--headless",   "--touch",
                                      "--frames",     "600",
                                      "--seconds",    "2.5",
                                      "--data-dir",   "d",
                                      "--seed",       "9",
                                      "--script",     "s.txt",
                                      "--dump-state", "o.json",
                                      "--screenshot", "p.png",
                                      "--bench",      "crowd",
                                      "--agents",     "20",
                                      "--clock",      "2026-01-01T00:00:00Z",
                                      "--installer",  "com.android.vending",
                                      "--assets-dir", "a"});
    // This must hold before going on: the checks below dereference optional values, which may be
    // empty after a failed parse.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.touch);
    EXPECT_EQ(*o.frames, 600);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.dataDir->string(), "d");
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.script->string(), "s.txt");
    EXPECT_EQ(o.dumpState->string(), "o.json");
    EXPECT_EQ(o.screenshot->string(), "p.png");
    EXPECT_EQ(*o.bench, "crowd");
    EXPECT_EQ(*o.agents, 20);
    EXPECT_EQ(o.assetsDir->string(), "a");
    EXPECT_EQ(o.installer, "com.android.vending");
}

TEST(OptionsTest, RefusesUnknownOptionsAndBadValues) {
    // Each case pairs the arguments with the whole expected message; an empty message means they
    // are accepted. "1x" shows that a number must use up its entire text, and "nan" that a word
    // many number parsers accept is refused. The accepted 2262 time lies just beyond what signed
    // 64-bit nanoseconds since 1970 can hold. 9999-12-31T23:59:59Z is the last second allowed, and
    // 1969-12-31T23:59:59Z is one second too early. February 30 has the right form but is no real
    // date.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--fast"}, "unknown option: --fast"},
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "ten"}, "--frames: not a non-negative whole number: ten"},
        {{"--frames", "-1"}, "--frames: not a non-negative whole number: -1"},
        {{"--seconds", "nan"}, "--seconds: not a non-negative number: nan"},
        {{"--seed", "1x"}, "--seed: not a non-negative whole number: 1x"},
        {{"--agents", "100000"}, "--agents: not a number from 0 to 10000: 100000"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--clock", "noon"}, "--clock: not an ISO-8601 UTC time (YYYY-MM-DDTHH:MM:SSZ): noon"},
        {{"--clock", "2026-03-01T09:30:00"},
         "--clock: not a UTC time: it must end in Z (YYYY-MM-DDTHH:MM:SSZ): 2026-03-01T09:30:00"},
        {{"--clock", "2262-04-12T00:00:00Z"}, ""},
        {{"--clock", "9999-12-31T23:59:59Z"}, ""},
        {{"--clock", "1969-12-31T23:59:59Z"},
         "--clock: the year must be from 1970 to 9999: 1969-12-31T23:59:59Z"},
        {{"--clock", "2026-02-30T00:00:00Z"},
         "--clock: not a valid date and time (YYYY-MM-DDTHH:MM:SSZ): 2026-02-30T00:00:00Z"},
    };
    for (const auto& [args, error] : cases) {
        // The trace names only the option; the message in a failed comparison tells cases of the
        // same option apart.
        SCOPED_TRACE(args.front());
        EXPECT_EQ(app::ParseOptions(args).error, error);
    }
}

}  // namespace
