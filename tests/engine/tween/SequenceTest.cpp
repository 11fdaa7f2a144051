// Sequences: placement on the timeline, callback and completion order, easing of the whole
// timeline, loops, nesting, and killing inside and around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Plays sequences on a TweenManager whose time is moved by hand, then compares values, handle
// states and the order of events with the timeline. Test tweens are linear, so an expected value
// is a plain fraction of the time played. Named callbacks append to one shared list, which shows
// the order in which they ran. PlayTo takes a time counted from the start of the test, not a
// length, so the calls within a test must name rising times.
class SequenceTest : public ::testing::Test {
protected:
    // The getter and setter hold a reference to value, so it must outlive the tween. The linear
    // ease makes half the time mean half the way.
    Tween FloatTo(float& value, float end, float duration, const void* target = nullptr) {
        return tweens
            .Float(
                target, [&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Steps of `dt` until `seconds` have been played in all.
    void PlayTo(float seconds, float dt = 0.1f) {
        // The margin keeps a sum of steps that ends a hair short of the target from causing one
        // step too many. A large dt may run well past it: 10 s for a target of 2.
        while (_played + 1e-4 < seconds) {
            tweens.Advance(dt, dt);
            _played += dt;
        }
    }
    Tween Logged(float& value, float end, float duration, const std::string& name) {
        return FloatTo(value, end, duration)
            .OnStart([this, name] { events.push_back(name + ".start"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }

    TweenManager tweens;
    std::vector<std::string> events;
    double _played = 0;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tweens.Sequence();
    s.Append(FloatTo(a, 1, 1.0f))             // 0 .. 1
        .Join(FloatTo(b, 1, 0.5f))            // 0 .. 0.5
        .AppendInterval(0.5f)                 // 1 .. 1.5
        .Append(FloatTo(c, 1, 1.0f))          // 1.5 .. 2.5
        .Insert(0.25f, FloatTo(d, 1, 0.5f));  // 0.25 .. 0.75
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "nested tweens do not count as running on their own";

    PlayTo(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(d, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    PlayTo(1.2f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f) << "the interval holds";
    PlayTo(2.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_TRUE(s.IsActive());
    PlayTo(2.5f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependAndPrependIntervalPushTheTimelineLater) {
    float a = 0, b = 0;
    Sequence s = tweens.Sequence();
    s.Append(FloatTo(a, 1, 1.0f))
        .Prepend(FloatTo(b, 1, 0.5f))
        .PrependInterval(0.5f)
        .AppendCallback(Mark("end"));
    // Each prepend shifts what is already placed: b takes 0 to 0.5 and a moves to 0.5, then the
    // interval moves them to 0.5 and 1.0.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    PlayTo(0.5f);
    EXPECT_EQ(b, 0.0f);
    PlayTo(0.8f);
    EXPECT_NEAR(b, 0.6f, 1e-4f);
    EXPECT_EQ(a, 0.0f);
    PlayTo(1.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_TRUE(events.empty());
    PlayTo(2.0f);
    EXPECT_EQ(events, std::vector<std::string>{"end"});
}

// The order that one big step produces must match frame-by-frame play.
TEST_F(SequenceTest, CallbacksAndCompletionsComeInTimelineOrderWhateverTheStep) {
    // Four things meet at 1.0: A ends, the callback fires, B starts and C ends. They come in the
    // order in which they were added, so C.complete follows B.start.
    const std::vector<std::string> expected = {"seq.start",  "A.start",     "half",    "C.start",
                                               "A.complete", "one",         "B.start", "C.complete",
                                               "B.complete", "seq.complete"};
    // A frame-sized step, one that skips over boundaries (0.9 to 1.2), and one that swallows the
    // whole timeline at once.
    for (float dt : {1.0f / 60.0f, 0.3f, 10.0f}) {
        SCOPED_TRACE(dt);
        events.clear();
        // Without the reset PlayTo would find its 2 s already played and do nothing.
        _played = 0;
        float a = 0, b = 0, c = 0;
        Sequence s = tweens.Sequence();
        s.Append(Logged(a, 1, 1.0f, "A"))
            .AppendCallback(Mark("one"))
            .Append(Logged(b, 1, 1.0f, "B"))
            .InsertCallback(0.5f, Mark("half"))
            .Join(Logged(c, 1, 0.5f, "C"))  // joins the callback at 0.5
            .OnStart(Mark("seq.start"))
            .OnComplete(Mark("seq.complete"));
        PlayTo(2.0f, dt);
        EXPECT_EQ(events, expected);
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 1.0f);
        EXPECT_EQ(c, 1.0f);
    }
}

TEST_F(SequenceTest, EachNestedTweenReadsItsStartWhenTheTimelineReachesIt) {
    float v = 0;
    tweens.Sequence().Append(FloatTo(v, 1, 1.0f)).Append(FloatTo(v, 3, 1.0f));
    PlayTo(1.5f);
    // The second tween starts from the 1 it finds at 1 s, so half-way to 3 is 2. A start read when
    // the sequence was built would give 1.5.
    EXPECT_NEAR(v, 2.0f, 1e-4f);
    PlayTo(2.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST_F(SequenceTest, TheSequenceEaseBendsItsWholeTimelineAndDefaultsToLinear) {
    float eased = 0, plain = 0;
    Sequence s = tweens.Sequence().Append(FloatTo(eased, 1, 1.0f)).Append(FloatTo(eased, 2, 1.0f));
    s.SetEase(Ease::InQuad);
    tweens.Sequence().Append(FloatTo(plain, 1, 1.0f)).Append(FloatTo(plain, 2, 1.0f));
    PlayTo(1.0f);
    // InQuad turns half the time into 0.25, which is 0.5 s of the 2 s timeline, and there the
    // first tween stands at 0.5.
    EXPECT_NEAR(eased, 0.5f, 1e-3f) << "half-way in time is a quarter of the timeline";
    EXPECT_NEAR(plain, 1.0f, 1e-3f);
}

TEST_F(SequenceTest, AnOvershootingEaseFiresEachCallbackOnce) {
    float v = 0;
    int hits = 0;
    Sequence s = tweens.Sequence().Append(FloatTo(v, 1, 1.0f)).AppendCallback([&] { ++hits; });
    // OutBack passes the end and comes back, so the eased position reaches the callback's place
    // more than once.
    s.SetEase(Ease::OutBack);
    PlayTo(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(SequenceTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        LoopType type;
        float atOneAndHalf, atEnd;
        int startHits, endHits;
    };
    // At 1.5 s the second loop is half done, forwards or backwards, so both read 0.5. Restart
    // fires its callbacks in both loops; Yoyo does not fire them again on the way back.
    for (const Case& c :
         {Case{LoopType::Restart, 0.5f, 1.0f, 2, 2}, Case{LoopType::Yoyo, 0.5f, 0.0f, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TweenManager m;
        float v = 0;
        int startHits = 0, endHits = 0, completes = 0;
        m.Sequence()
            .Append(m.Float(
                         nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear))
            .InsertCallback(0, [&] { ++startHits; })
            .AppendCallback([&] { ++endHits; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completes; });
        for (int i = 0; i < 15; ++i) m.Advance(0.1f, 0.1f);
        EXPECT_NEAR(v, c.atOneAndHalf, 1e-4f);
        for (int i = 0; i < 6; ++i) m.Advance(0.1f, 0.1f);
        EXPECT_EQ(v, c.atEnd);
        EXPECT_EQ(startHits, c.startHits);
        EXPECT_EQ(endHits, c.endHits);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(SequenceTest, ARestartPutsSharedPropertiesBackToTheEarliestStart) {
    float v = 0;
    tweens.Sequence()
        .AppendInterval(0.5f)
        .Append(FloatTo(v, 1, 1.0f))
        .Append(FloatTo(v, 3, 1.0f))
        .SetLoops(2, LoopType::Restart);
    // One loop lasts 2.5 s. At 2.4 the last tween is 0.9 of the way from 1 to 3, which is 2.8.
    PlayTo(2.4f);
    EXPECT_NEAR(v, 2.8f, 1e-3f);
    PlayTo(2.7f);  // in the opening interval of the second loop
    // Both tweens share v, and the second began at 1. The rewind has to end on the 0 that the
    // first one read.
    EXPECT_EQ(v, 0.0f);
    PlayTo(5.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST_F(SequenceTest, NestedTweensOnlyRunThroughTheirSequence) {
    float v = 0;
    Tween t = FloatTo(v, 1, 1.0f);
    Sequence s = tweens.Sequence().Append(t).SetDelay(0.3f);
    s.Pause();
    PlayTo(1.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(t.IsActive());
    s.Play();
    PlayTo(1.8f);
    // Of the 0.8 s since Play, 0.3 go to the delay and 0.5 to the tween; the paused second does
    // not count.
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    float a = 0, b = 0;
    int innerEnd = 0;
    Sequence inner = tweens.Sequence().Append(FloatTo(a, 1, 1.0f)).AppendCallback([&] { ++innerEnd; });
    Sequence outer = tweens.Sequence().Append(FloatTo(b, 1, 1.0f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    PlayTo(1.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    PlayTo(2.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(innerEnd, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingANestedTargetLeavesTheRestOfTheSequencePlaying) {
    // Only the addresses count: they are the keys by which Kill, Complete and IsTweening find
    // tweens, nested ones included.
    int keyA = 0, keyB = 0;
    float a = 0, b = 0, c = 0;
    int done = 0;
    Sequence s = tweens.Sequence()
                     .Append(FloatTo(a, 1, 1.0f, &keyA))
                     .Join(FloatTo(b, 1, 1.0f, &keyB))
                     .Append(FloatTo(c, 1, 1.0f))
                     .AppendCallback([&] { ++done; });
    PlayTo(0.5f);
    EXPECT_TRUE(tweens.IsTweening(&keyA));
    EXPECT_EQ(tweens.Kill(&keyA), 1);
    EXPECT_EQ(tweens.Complete(&keyB), 1);
    EXPECT_FALSE(tweens.IsTweening(&keyA));
    EXPECT_EQ(b, 1.0f);
    PlayTo(2.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f) << "the killed tween never moves again";
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompletingASequencePlaysOutEverythingInOrder) {
    float a = 0, b = 0;
    Sequence s = tweens.Sequence()
                     .Append(Logged(a, 1, 1.0f, "A"))
                     .AppendCallback(Mark("one"))
                     .Append(Logged(b, 2, 1.0f, "B"))
                     .AppendCallback(Mark("two"))
                     .OnComplete(Mark("seq.complete"))
                     .OnKill(Mark("seq.kill"));
    PlayTo(0.5f);
    // Drops A.start, so that the list holds just what Complete sets off. B has not begun by then
    // and still gets its start before its completion.
    events.clear();
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"A.complete", "one", "B.start", "B.complete", "two",
                                                "seq.complete", "seq.kill"}));
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    int coin = 0;
    float a = 0, b = 0;
    int kills = 0, completes = 0;
    // The callback at 0.2 s kills the sequence that is running it, through the target set further
    // down. The rest must not play, and OnKill runs without OnComplete.
    tweens.Sequence()
        .Append(FloatTo(a, 1, 0.2f))
        .AppendCallback([&] { tweens.Kill(&coin); })
        .Append(FloatTo(b, 1, 1.0f))
        .SetTarget(&coin)
        .OnKill([&] { ++kills; })
        .OnComplete([&] { ++completes; });
    PlayTo(2.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyFiresThemAllOnItsFirstAdvance) {
    tweens.Sequence()
        .AppendCallback(Mark("1"))
        .AppendCallback(Mark("2"))
        .InsertCallback(0, Mark("3"))
        .OnComplete(Mark("done"));
    // A step of zero is enough, since all three callbacks lie at 0; they fire in the order they
    // were added.
    tweens.Advance(0.0f, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"1", "2", "3", "done"}));
}

TEST_F(SequenceTest, TimeIndependentSequencesPlayWhileTimeIsFrozen) {
    float v = 0;
    tweens.Sequence().Append(FloatTo(v, 1, 1.0f)).SetUpdate(true);
    // The first delta is the one that freezes; SetUpdate(true) makes the sequence follow the
    // second.
    for (int i = 0; i < 5; ++i) tweens.Advance(0.0f, 0.1f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, ChangesAfterStartAndTweensAlreadyRunningAreRefused) {
    LogCapture log;
    float a = 0, b = 0, c = 0;
    Tween running = FloatTo(b, 1, 1.0f);
    Sequence s = tweens.Sequence().Append(FloatTo(a, 1, 1.0f));
    PlayTo(0.2f);
    s.Append(FloatTo(c, 1, 1.0f));
    EXPECT_TRUE(log.Contains("cannot change once it has started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    Sequence late = tweens.Sequence();
    late.Append(running).Append(late);
    EXPECT_TRUE(log.Contains("has already started"));
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    PlayTo(0.5f);
    EXPECT_NEAR(b, 0.5f, 1e-4f) << "a refused tween keeps playing on its own";
    // The refused tween was created at 0.2 s and runs on its own, so 0.3 s of it have passed at
    // 0.5.
    EXPECT_NEAR(c, 0.3f, 1e-4f);
}

}  // namespace
