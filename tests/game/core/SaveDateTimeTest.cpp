// The saved date-and-time text must read back the same on every device, whatever its regional settings.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/ScopedLocale.h"

namespace {

using engine::WallClock;
namespace SaveDateTime = game::SaveDateTime;

TEST(SaveDateTimeTest, WritesMonthDayYearAndA24HourTime) {
    // Single-digit parts are padded to two digits, so 3, 7, 5 and 9 come out as 03, 07, 05 and 09,
    // and the text has a fixed width.
    EXPECT_EQ(SaveDateTime::ToText(WallClock::FromUtc(2026, 3, 7, 18, 5, 9)), "03/07/2026 18:05:09");
    EXPECT_EQ(SaveDateTime::ToText(WallClock::FromUtc(1999, 12, 31, 0, 0, 0)), "12/31/1999 00:00:00");
    // Fractions of a second are dropped, not rounded up.
    EXPECT_EQ(
        SaveDateTime::ToText(WallClock::FromUtc(2026, 1, 1, 23, 59, 59) + std::chrono::milliseconds(999)),
        "01/01/2026 23:59:59");
}

TEST(SaveDateTimeTest, ReadsBackWhatItWrote) {
    const auto time = WallClock::FromUtc(2028, 2, 29, 13, 45, 30);
    const auto parsed = SaveDateTime::Parse(SaveDateTime::ToText(time));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, time);
    // Reading is more lenient than writing: parts without a leading zero are accepted even though
    // ToText does not produce them.
    EXPECT_EQ(SaveDateTime::Parse("1/2/2026 3:04:05"), WallClock::FromUtc(2026, 1, 2, 3, 4, 5));
}

TEST(SaveDateTimeTest, RefusesTextThatIsNotSuchADate) {
    // Most entries look nearly right and break a single rule: month 13, a day that February lacks,
    // 29 February in a non-leap year, hour 24, minute 60, a two-digit year, no seconds, or text
    // left over after the time. The entry with dots also puts the day first.
    const char* broken[] = {"",
                            "garbage",
                            "2026-03-07T18:05:09Z",
                            "13/01/2026 10:00:00",
                            "02/30/2026 10:00:00",
                            "02/29/2027 10:00:00",
                            "03/07/2026 24:00:00",
                            "03/07/2026 18:60:00",
                            "03/07/26 18:05:09",
                            "03/07/2026 18:05",
                            "03/07/2026 18:05:09 PM",
                            "07.03.2026 18:05:09"};
    for (const char* text : broken) EXPECT_FALSE(SaveDateTime::Parse(text).has_value()) << text;
}

TEST(SaveDateTimeTest, SameTextUnderAGermanLocale) {
    const auto time = WallClock::FromUtc(2026, 10, 4, 7, 8, 9);
    // Both results are declared outside the block so that they survive it. Writing and reading
    // happen under the German locale, whose own date form uses dots, and the comparisons run after
    // the scoped object has gone.
    std::string text;
    std::optional<WallClock::TimePoint> parsed;
    {
        const testing_support::ScopedLocale german("de_DE.UTF-8");
        // Skipping leaves the test body at once, so the results are not checked when they were
        // never filled.
        if (!german.Active()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
        text = SaveDateTime::ToText(time);
        parsed = SaveDateTime::Parse("10/04/2026 07:08:09");
    }

    EXPECT_EQ(text, "10/04/2026 07:08:09");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, time);
}

class SavedDateTimeStoreTest : public testing_support::EngineTest {};

TEST_F(SavedDateTimeStoreTest, AbsentKeyReadsAsTheFallbackSoNoTimeHasPassed) {
    // One reading of the clock serves as both fallback and expected value, so the comparison does
    // not depend on time passing between calls.
    const auto now = WallClock::UtcNow();
    EXPECT_EQ(SaveDateTime::Read(game::SavedKeys::LastSavedDateTime, now), now);
}

TEST_F(SavedDateTimeStoreTest, UnreadableTextIsAWarningAndTheFallback) {
    engine::Prefs(E()).SetString(game::SavedKeys::LastSavedDateTime, "yesterday-ish");
    engine::LogCapture log;
    const auto now = WallClock::UtcNow();
    EXPECT_EQ(SaveDateTime::Read(game::SavedKeys::LastSavedDateTime, now), now);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    // The warning quotes the rejected text, so a damaged save can be diagnosed from the log.
    EXPECT_TRUE(log.Contains("yesterday-ish"));
}

TEST_F(SavedDateTimeStoreTest, WriteStoresTheTextForm) {
    SaveDateTime::Write(game::SavedKeys::LastSavedDateTime, WallClock::FromUtc(2026, 5, 6, 7, 8, 9));
    EXPECT_EQ(engine::Prefs(E()).GetString(game::SavedKeys::LastSavedDateTime), "05/06/2026 07:08:09");
}

}  // namespace
