// The day clock: the catch-up arithmetic, the minute ticks, day and night with the light and the
// finish-the-day button, and the start from saved or unreadable values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "game/daytime/DayTimeManager.h"
#include "game/daytime/DayTimeUIManager.h"
#include "support/EngineFixture.h"

namespace {

using game::DayTimeManager;
using game::DayTimeUIManager;

// Elapsed time is given to CatchUp in seconds, so these let the table below spell out days, hours
// and minutes.
constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;

// One row is a saved day and clock, the seconds passed since (negative when the device clock was
// set back), and the day and clock expected. `what` is printed when a row fails.
struct CatchUpCase {
    const char* what;
    int savedDay, savedHour, savedMinute;
    std::int64_t elapsed;
    int day, hour, minute;
};

// Minutes, hours and days are each added and wrapped by themselves, modulo 60, 24 and 7, and none
// carries into the next. So 10:50 plus 1 h 20 min is 11:10, not 12:10, and negative results wrap
// upwards: minute 5 - 20 = -15 becomes 45 while the hour stays 10. The million-year row needs
// 64-bit seconds; its day count leaves 1 over after whole weeks, so day 2 becomes 3.
TEST(DayCatchUp, AddsDaysHoursAndMinutesEachOnItsOwn) {
    const CatchUpCase cases[] = {
        {"nothing passed", 3, 14, 20, 0, 3, 14, 20},
        {"WEDNESDAY 10:50 + 2 d 1 h 20 min: 70 min reduce to 10, no carry", 2, 10, 50,
         2 * kDay + kHour + 20 * kMinute, 4, 11, 10},
        {"22:00 + 3 h: past midnight, the day does not advance", 1, 22, 0, 3 * kHour, 1, 1, 0},
        {"SUNDAY + 1 d wraps to MONDAY", 6, 9, 0, kDay, 0, 9, 0},
        {"SATURDAY + 15 d", 5, 9, 0, 15 * kDay, 6, 9, 0},
        {"seconds below a minute count for nothing", 0, 9, 59, 59, 0, 9, 59},
        {"device clock set back: 10:05 - 20 min wraps the minute, not the hour", 0, 10, 5, -20 * kMinute, 0,
         10, 45},
        {"set back 1 h 20 min from 00:10: hour and minute wrap", 0, 0, 10, -(kHour + 20 * kMinute), 0, 23,
         50},
        {"set back a day: MONDAY wraps to SUNDAY", 0, 12, 0, -kDay, 6, 12, 0},
        {"set back 9 days from TUESDAY", 1, 12, 0, -9 * kDay, 6, 12, 0},
        {"ten years and 5 h 7 min away", 0, 8, 0, 3652 * kDay + 5 * kHour + 7 * kMinute, 5, 13, 7},
        {"a million years away", 2, 8, 0, 365'000'000LL * kDay + kHour, (2 + 365'000'000 % 7) % 7, 9, 0},
        {"a saved hour and minute out of range wrap", 0, 30, 75, 0, 0, 6, 15},
    };
    for (const CatchUpCase& c : cases) {
        const auto m =
            DayTimeManager::CatchUp(c.savedDay, game::ClockClass(c.savedHour, c.savedMinute), c.elapsed);
        EXPECT_EQ(m.dayNo, c.day) << c.what;
        EXPECT_EQ(m.hour, c.hour) << c.what;
        EXPECT_EQ(m.minute, c.minute) << c.what;
    }
}

// Day numbers run from 0 for MONDAY to 6 for SUNDAY, and a number past the end gives an empty name
// instead of wrapping.
TEST(DayDisplay, NamesTheDaysAndPadsTheClock) {
    const char* days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(DayTimeUIManager::DayName(i), days[i]);
    EXPECT_EQ(DayTimeUIManager::DayName(7), "");
    EXPECT_EQ(DayTimeUIManager::ClockText(8, 5), "08:05");
    EXPECT_EQ(DayTimeUIManager::ClockText(23, 59), "23:59");
    EXPECT_EQ(DayTimeUIManager::ClockText(0, 0), "00:00");
}

// A clock with its display and its sun, on a fresh engine and store.
class DayClockTest : public testing_support::EngineTest {
protected:
    // No frame runs in here, so the manager has its display and light before its first update. The
    // display is left switched off so that a test can see the manager switch it on.
    DayClockTest() {
        engine::SceneObject& sun = E().CreateObject("Sun");
        light = &sun.AddComponent<engine::Light>();
        engine::SceneObject& display = E().CreateObject("Day Clock");
        ui = &display.AddComponent<DayTimeUIManager>();
        ui->dayText = &E().CreateObject("Day Text", &display).AddComponent<engine::ui::Text>();
        ui->clockText = &E().CreateObject("Clock Text", &display).AddComponent<engine::ui::Text>();
        button = &E().CreateObject("Finish The Day Button", &display);
        ui->finishTheDayButton = button;
        display.SetActive(false);
        manager = &E().CreateObject("Day Time Manager").AddComponent<DayTimeManager>();
        manager->uiManager = ui;
        manager->directionalLight = light;
    }

    // As a save at `day` hour:minute, made just now.
    void Saved(int day, int hour, int minute) {
        // Must be called before the clock starts, because the store is read at initialisation; a
        // clock already running does not pick these values up.
        engine::Prefs(E()).SetInt(game::SavedKeys::LastSavedDayNo, day);
        engine::Prefs(E()).SetString(
            game::SavedKeys::LastSavedClockString,
            "{\"Hour\":" + std::to_string(hour) + ",\"Minute\":" + std::to_string(minute) + "}");
        // Writing the present moment makes the elapsed time zero. Tests that want time to have
        // passed advance the wall clock afterwards.
        game::SaveDateTime::Write(game::SavedKeys::LastSavedDateTime, engine::WallClock::UtcNow());
    }
    // The completed tutorial is what the manager waits for. The single frame initialises it and
    // shows the starting time; the first minute is added only on a later frame.
    void Start() {
        game::DataManager::SetIsTutorialCompleted(true);
        Frames(1);
    }
    std::string Shown() const { return ui->dayText->GetText() + " " + ui->clockText->GetText(); }

    engine::Light* light = nullptr;
    DayTimeUIManager* ui = nullptr;
    engine::SceneObject* button = nullptr;
    DayTimeManager* manager = nullptr;
};

TEST_F(DayClockTest, WaitsForTheTutorialThenStartsOnMondayMorning) {
    // Many frames without a completed tutorial must change nothing, which shows that the wait is
    // for the flag and not for a delay.
    Frames(120);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(ui->Owner().IsActiveSelf());

    Start();
    EXPECT_TRUE(ui->Owner().IsActiveSelf());
    EXPECT_EQ(Shown(), "MONDAY 08:00");
    // Starting writes the clock to the store at once, in the same JSON form that Saved() produces.
    EXPECT_EQ(engine::Prefs(E()).GetString(game::SavedKeys::LastSavedClockString),
              "{\"Hour\":8,\"Minute\":0}");
    // The first tick comes on the very next frame, since no minute is being counted down yet. The
    // light is set along with it.
    Frames(1);
    EXPECT_EQ(Shown(), "MONDAY 08:01");
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    EXPECT_FALSE(button->IsActiveSelf());
    // A day minute is 300 s / 15 h / 60 = 1/3 s, counted down before the tick.
    RunFor(0.3);
    EXPECT_EQ(Shown(), "MONDAY 08:01");
    // Together 0.4 s have now passed, more than the 1/3 s of a day minute but less than two of
    // them, so exactly one tick is due.
    RunFor(0.1);
    EXPECT_EQ(Shown(), "MONDAY 08:02");
}

TEST_F(DayClockTest, NightFallsAtElevenWithDimLightSlowMinutesAndTheFinishButton) {
    // One minute before night, so the first tick crosses the 23:00 limit and the switch itself is
    // observed.
    Saved(4, 22, 59);
    Start();
    EXPECT_EQ(Shown(), "FRIDAY 22:59");
    Frames(1);
    EXPECT_EQ(Shown(), "FRIDAY 23:00");
    EXPECT_FLOAT_EQ(light->intensity, 0.1f);
    EXPECT_TRUE(button->IsActiveSelf());
    EXPECT_FALSE(manager->IsInDayTime());
    // A night minute lasts ten times a day minute: 10 x 1/3 s = 3.33 s. That is why 3.0 s below
    // leave the clock alone and another 0.5 s move it on.
    EXPECT_NEAR(manager->TimeLeftForAMinute(), 10.0f / 3.0f, 1e-4f);
    RunFor(3.0);
    EXPECT_EQ(Shown(), "FRIDAY 23:00");
    RunFor(0.5);
    EXPECT_EQ(Shown(), "FRIDAY 23:01");
}

TEST_F(DayClockTest, MidnightAdvancesTheWeek) {
    struct Case {
        int day;
        const char* before;
        const char* after;
    };
    for (const Case& c :
         {Case{5, "SATURDAY 23:59", "SUNDAY 00:00"}, Case{6, "SUNDAY 23:59", "MONDAY 00:00"}}) {
        // This clock shares its display with the fixture's own manager, which also starts once the
        // tutorial is completed. The checks therefore read this clock's fields, not the text
        // shown.
        DayTimeManager& clock = E().CreateObject("Clock").AddComponent<DayTimeManager>();
        clock.uiManager = ui;
        Saved(c.day, 23, 59);
        game::DataManager::SetIsTutorialCompleted(true);
        clock.Initialize();  // at night: skipped to the morning
        // Day and clock must be set after Initialize(), which would otherwise replace a night time
        // with 08:00.
        clock.Clock = game::ClockClass(23, 59);
        clock.DayNo = c.day;
        // One tick: the day minute counted down, then the slow night minutes.
        RunFor(1.0);
        // Unlike the catch-up, a running clock does carry midnight into the day, and day 6 wraps
        // to 0. The next minute would be a slow night one of 3.33 s, so it cannot fall within the
        // same second.
        EXPECT_EQ(clock.DayNo, (c.day + 1) % 7) << c.before;
        EXPECT_EQ(clock.Clock.Hour, 0) << c.before;
        EXPECT_EQ(clock.Clock.Minute, 0) << c.before;
        EXPECT_EQ(DayTimeUIManager::DayName(clock.DayNo) + " 00:00", c.after);
        // Removed so that it does not go on ticking beside the clock of the next case.
        E().DestroyNow(&clock.Owner());
    }
}

// Whether the day advances depends on the side of midnight: 23:30 on day 6 leads to day 0, while
// 02:00 on day 0 already belongs to the new day and stays on it.
TEST_F(DayClockTest, FinishingTheDayGoesToTheNextMorning) {
    struct Case {
        int day, hour, minute;
        const char* expected;
    };
    for (const Case& c :
         {Case{6, 23, 30, "MONDAY 08:00"}, Case{0, 2, 0, "MONDAY 08:00"}, Case{2, 23, 0, "THURSDAY 08:00"}}) {
        Saved(2, 12, 0);
        Start();
        // Set on the manager rather than through the store, because a saved night would be skipped
        // to the morning before the button could be tried.
        manager->DayNo = c.day;
        manager->Clock = game::ClockClass(c.hour, c.minute);
        ui->OnClickFinishTheDayButton();
        EXPECT_EQ(Shown(), c.expected) << c.day << " " << c.hour;
        EXPECT_FALSE(button->IsActiveSelf());
        EXPECT_TRUE(manager->IsInDayTime());
    }
    // The light comes up with the next minute.
    manager->Clock = game::ClockClass(23, 30);
    light->intensity = 0.1f;
    ui->OnClickFinishTheDayButton();
    // Longer than one day minute of 1/3 s, so a tick is certain to have come and raised the light.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
}

TEST_F(DayClockTest, AClosedNightIsSkippedToTheMorningOfTheSameDay) {
    // Saved at 22:00 on TUESDAY, reopened three hours later: 01:00 is night.
    Saved(1, 22, 0);
    engine::WallClock::Advance(3 * 3600.0);
    Start();
    EXPECT_EQ(Shown(), "TUESDAY 08:00");

    // Saved in the evening of SUNDAY and reopened a little later, still before midnight.
    DayTimeManager& later = E().CreateObject("Clock").AddComponent<DayTimeManager>();
    // The hour becomes 22 + 1 = 23 and the minute 50 + 5 = 55. Being before midnight, the skip to
    // the morning crosses into the next day, and 6 wraps to 0. This clock has no display assigned,
    // so Initialize() must manage without one.
    Saved(6, 22, 50);
    engine::WallClock::Advance(65 * 60.0);  // 23:55: minutes never carry into the hour
    later.Initialize();
    EXPECT_EQ(later.DayNo, 0);
    EXPECT_EQ(later.Clock.Hour, 8);
}

TEST_F(DayClockTest, UnreadableSavedClockStartsANewDayAndSaysWhich) {
    // The stored day is readable here, yet it is dropped together with the clock: the start is day
    // 0, not 4, and the store is overwritten to match.
    engine::Prefs(E()).SetInt(game::SavedKeys::LastSavedDayNo, 4);
    engine::Prefs(E()).SetString(game::SavedKeys::LastSavedClockString, "half past nine");
    // Has to exist before Start(), since the message is logged during initialisation.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Shown(), "MONDAY 08:00");
    EXPECT_TRUE(log.Contains("LastSavedClockString"));
    EXPECT_EQ(engine::Prefs(E()).GetInt(game::SavedKeys::LastSavedDayNo), 0);
}

TEST_F(DayClockTest, SavesOnPauseAndQuitOnlyOnceStarted) {
    // Pausing before the start must not write, or the untouched default time would be stored as if
    // it had been played.
    manager->OnAppPause(true);
    EXPECT_FALSE(engine::Prefs(E()).HasKey(game::SavedKeys::LastSavedDateTime));
    Saved(3, 15, 40);
    Start();
    // With the key gone, its return shows that a call has saved. Resuming, the call with false,
    // must leave it missing.
    engine::Prefs(E()).DeleteKey(game::SavedKeys::LastSavedDateTime);
    manager->OnAppPause(false);
    EXPECT_FALSE(engine::Prefs(E()).HasKey(game::SavedKeys::LastSavedDateTime));
    manager->OnAppPause(true);
    EXPECT_EQ(game::SaveDateTime::Read(game::SavedKeys::LastSavedDateTime, {}), engine::WallClock::UtcNow());
    // A clock changed since the last save shows that quitting stores the current time and not an
    // earlier one.
    manager->Clock = game::ClockClass(17, 5);
    manager->OnAppQuit();
    EXPECT_EQ(engine::Prefs(E()).GetString(game::SavedKeys::LastSavedClockString),
              "{\"Hour\":17,\"Minute\":5}");
    EXPECT_EQ(engine::Prefs(E()).GetInt(game::SavedKeys::LastSavedDayNo), 3);
}

}  // namespace
