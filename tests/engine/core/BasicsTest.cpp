// Events, the random source, the wall clock and the log.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

TEST(EventTest, ARaiseCallsTheListenersOfItsStartThatAreStillSubscribed) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id that
    // the second Subscribe stores here.
    ListenerId second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}))
        << "removed by an earlier listener of the same raise, the second is not called; the new one waits";
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
    // The first listener, plus one late listener added by each of the two raises. The one added in
    // the second raise has not been called yet.
    EXPECT_EQ(event.ListenerCount(), 3u);

    Event<> empty;
    empty.Raise();  // no listener, no effect
    EXPECT_FALSE(empty.HasListeners());
}

// Each row: what the first listener does during the raise, and who is called in it and in the next.
TEST(EventTest, ChangesFromInsideARaiseTakeEffectAtOnceForLaterListeners) {
    struct Case {
        const char* name;
        // The ids are passed when the listener runs, not when the table is built, since the ids
        // exist only after the subscriptions.
        std::function<void(Event<>&, ListenerId self, ListenerId other)> act;
        std::vector<std::string> thisRaise;
        std::vector<std::string> nextRaise;
    };
    const std::vector<Case> cases = {
        {"removes itself",
         [](Event<>& e, ListenerId self, ListenerId) { e.Unsubscribe(self); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"removes a later one",
         [](Event<>& e, ListenerId, ListenerId other) { e.Unsubscribe(other); },
         {"a", "c"},
         {"a", "c"}},
        {"clears the event", [](Event<>& e, ListenerId, ListenerId) { e.Clear(); }, {"a"}, {}},
        {"removes the same one twice",
         [](Event<>& e, ListenerId, ListenerId other) {
             e.Unsubscribe(other);
             e.Unsubscribe(other);
         },
         {"a", "c"},
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        std::vector<std::string> calls;
        ListenerId self = 0, other = 0;
        bool acted = false;
        self = event.Subscribe([&] {
            calls.push_back("a");
            // The exchange lets the action happen in the first raise only, so the second raise
            // shows its lasting effect and not a repeat of it.
            if (!std::exchange(acted, true)) c.act(event, self, other);
        });
        other = event.Subscribe([&] { calls.push_back("b"); });
        event.Subscribe([&] { calls.push_back("c"); });
        event.Raise();
        EXPECT_EQ(calls, c.thisRaise);
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.nextRaise);
        // Each surviving listener logs once in the second raise, so the number of calls must equal
        // the number still subscribed.
        EXPECT_EQ(event.ListenerCount(), c.nextRaise.size());
    }
}

TEST(EventTest, ARaiseFromInsideARaiseSeesTheSameRemovals) {
    Event<int> event;
    std::vector<std::string> calls;
    ListenerId victim = 0;
    event.Subscribe([&](int depth) {
        calls.push_back("outer " + std::to_string(depth));
        // Only depth 0 raises again, which stops the recursion at one nested raise.
        if (depth == 0) event.Raise(1);
    });
    event.Subscribe([&](int depth) {
        calls.push_back("remover " + std::to_string(depth));
        if (depth == 1) event.Unsubscribe(victim);
    });
    victim = event.Subscribe([&](int depth) { calls.push_back("victim " + std::to_string(depth)); });
    // The nested raise runs to its end inside the first listener: outer 0, then outer 1 and
    // remover 1, which drops the victim. The outer raise goes on with remover 0 and must skip the
    // victim too, although it was subscribed when that raise began.
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 0", "outer 1", "remover 1", "remover 0"}))
        << "removed in the nested raise, the victim is called by neither";
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventTest, AThrowingListenerLeavesTheEventWhole) {
    Event<> event;
    int calls = 0;
    ListenerId gone = 0;
    event.Subscribe([&] {
        ++calls;
        // The removal comes before the throw, so it happens in the middle of a raise that never
        // reaches its normal end.
        event.Unsubscribe(gone);
        throw std::runtime_error("boom");
    });
    gone = event.Subscribe([&] { calls += 100; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    // The thrower itself stays subscribed. Only the listener it removed is gone, and the second
    // raise must work as the first did.
    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, 2) << "the removed listener stays removed after the raise that threw";
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Range(-2.0f, 3.0f);
        EXPECT_EQ(x, b.Range(-2.0f, 3.0f));
        // One differing draw in a hundred is enough, since two seeds may agree on a single value
        // by chance.
        differs |= x != c.Range(-2.0f, 3.0f);
        EXPECT_GE(x, -2.0f);
        // The float range is allowed to reach its upper bound, unlike the integer range below.
        EXPECT_LE(x, 3.0f);
    }
    EXPECT_TRUE(differs);

    RandomSource r(7);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound is exclusive";
        ++counts[static_cast<std::size_t>(v)];
    }
    // 3000 draws over three values average 1000 each. A floor of 800 leaves room for chance but
    // catches a value that is clearly favoured or neglected.
    for (int n : counts) EXPECT_GT(n, 800);
    // An empty or reversed range yields its lower argument rather than failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The small margins absorb float rounding. Points inside may lie anywhere up to length 1,
    // while points on the sphere must have length 1.
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
        EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
    }
}

TEST(WallClockTest, ManualClockIsSetAdvancedAndFollowsFrames) {
    const auto start = WallClock::FromUtc(2026, 3, 1, 10, 0, 0);
    // With true as the second argument the clock also moves with OnFrame: the two half seconds
    // below add one second to 10:01:30.
    WallClock::SetManual(start, true);
    EXPECT_EQ(WallClock::UtcNow(), start);
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::ToIso8601(WallClock::UtcNow()), "2026-03-01T10:01:30Z");
    WallClock::OnFrame(0.5);
    WallClock::OnFrame(0.5);
    EXPECT_EQ(WallClock::ToIso8601(WallClock::UtcNow()), "2026-03-01T10:01:31Z");
    // Counted from start and not from the advanced time, so the result is 10:00:00 exactly. 2026
    // is no leap year, so the day before 1 March is 28 February.
    WallClock::Set(start - std::chrono::hours(24));  // set back: callers cope with it
    EXPECT_EQ(WallClock::ToIso8601(WallClock::UtcNow()), "2026-02-28T10:00:00Z");
    WallClock::UseSystemClock();
    const auto before = std::chrono::system_clock::now();
    WallClock::Advance(3600);
    // Advance also shifts the system clock's reading. The bound is 59 minutes rather than the full
    // hour to leave slack.
    EXPECT_GE(WallClock::UtcNow(), before + std::chrono::minutes(59));
    // The clock is reached through static calls, so what is set here would outlast the test.
    WallClock::UseSystemClock();
}

TEST(WallClockTest, Iso8601ParsesOnlyWellFormedUtcTimes) {
    struct Case {
        const char* text;
        const char* expected;  // null: refused
    };
    // A missing time reads as midnight and missing seconds as zero, and a space may stand for the
    // T. Refused are days that do not exist, such as 29 February 2025, a month or hour out of
    // range, and an offset in place of Z.
    const Case cases[] = {
        {"2026-12-22T23:17:01Z", "2026-12-22T23:17:01Z"},
        {"2026-12-22 08:05", "2026-12-22T08:05:00Z"},
        {"2026-12-22", "2026-12-22T00:00:00Z"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
        {"2025-02-29T00:00:00Z", nullptr},
        {"2026-13-01", nullptr},
        {"2026-12-22T25:00", nullptr},
        {"yesterday", nullptr},
        {"2026-12-22T10:00:00+02:00", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = WallClock::ParseIso8601(c.text);
        if (!c.expected) {
            EXPECT_FALSE(t);
        } else {
            // An assertion that ends the test here, since the next line dereferences the result.
            ASSERT_TRUE(t);
            EXPECT_EQ(WallClock::ToIso8601(*t), c.expected);
        }
    }
}

TEST(LogTest, KeepsLevelsMarkupAndContextForSinks) {
    LogCapture log;
    Log::Warning("<color=#FFEB04>Level Initialized From Scene !</color>", "LevelManager");
    Log::Error("Levels Missing !");
    Log::Info("plain");
    // Ends the test on a wrong count, before the indexing below could run past the lines.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].message, "<color=#FFEB04>Level Initialized From Scene !</color>");
    EXPECT_EQ(log.Lines()[0].context, "LevelManager");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(Log::StripMarkup(log.Lines()[0].message), "Level Initialized From Scene !");
    // Asks for fewer entries than were logged: the result is cut to two and ends with the newest.
    const auto recent = Log::Recent(2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent.back().message, "plain");
}

}  // namespace
