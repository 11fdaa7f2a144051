// Tween timing, callbacks, kill and complete, loops and re-entrancy, on getter/setter tweens that
// need no scene.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// An object whose life a test can end by hand.
class LifeToken : public Object {
public:
    // Ends the life of the object while its C++ storage stays in scope, so a link can be tested
    // without destroying anything.
    void End() { ExpireLife(); }
};

// A manager and helpers; cases that run lambdas build their own so nothing outlives them.
struct TweenHarness {
    // A linear float tween of `value` to `end` over `duration`.
    Tween FloatTo(float& value, float end, float duration, const void* target = nullptr) {
        // Getter and setter hold a reference to the caller's variable, so it has to live as long
        // as the tween is advanced. The linear ease makes each tenth of the duration move a tenth
        // of the way.
        return tweens
            .Float(
                target, [&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Passes the same step as scaled and unscaled time. Tests that need the two to differ call
    // Advance themselves.
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) tweens.Advance(dt, dt);
    }
    // The lambdas keep the harness pointer and their own copy of the name, so the name may be a
    // temporary but the harness must outlive the callbacks.
    void Record(Tween& t, const std::string& name) {
        t.OnStart([this, name] { events.push_back(name + ".start"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }

    TweenManager tweens;
    std::vector<std::string> events;
};

// Tests inherit the helpers, while a case that needs a manager to itself can build a plain
// TweenHarness without a fixture.
class TweenManagerTest : public ::testing::Test, public TweenHarness {};

TEST_F(TweenManagerTest, PlaysToTheExactEndThenCompletesOnce) {
    float value = 0.1f;
    int updates = 0;
    Tween t = FloatTo(value, 0.7f, 1.0f).OnUpdate([&] { ++updates; });
    Record(t, "t");
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    EXPECT_EQ(value, 0.1f) << "nothing moves before the first Advance";

    Step(5);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    // The tween ends on the tenth step in all. The eleventh is there to show that OnUpdate stops
    // at ten calls.
    Step(6);
    EXPECT_EQ(value, 0.7f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.complete", "t.kill"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Overwrites the finished value, so a late write by the tween would be visible.
    value = 5.0f;
    Step(3);
    EXPECT_EQ(value, 5.0f) << "a finished tween never writes again";
}

TEST_F(TweenManagerTest, TheDefaultEaseIsOutQuad) {
    float value = 0;
    // Built directly because FloatTo would set a linear ease. Halfway, OutQuad gives 1 - 0.5 * 0.5
    // = 0.75.
    tweens.Float(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Step(5);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenManagerTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0;
    Tween t = FloatTo(value, 10.0f, 1.0f).SetDelay(1.0f);
    Record(t, "t");
    Step(5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(events.empty()) << "no OnStart during the delay";
    value = 5.0f;                  // the game moves it during the delay
    tweens.Advance(0.75f, 0.75f);  // 0.25 s past the delay carries into the tween
    EXPECT_EQ(events, std::vector<std::string>{"t.start"});
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
    // A quarter of the way from 5 to 10 is 6.25. Had the start been read at creation, it would be
    // 2.5.
    EXPECT_NEAR(value, 6.25f, 1e-4f);
}

TEST_F(TweenManagerTest, FromJumpsToTheGivenValueAtOnceAndPlaysBack) {
    float value = 3.0f;
    // From swaps the ends: 10 is written during this call, before any Advance, and the tween plays
    // back to the 3 it found.
    FloatTo(value, 10.0f, 1.0f).SetDelay(0.5f).From();
    EXPECT_EQ(value, 10.0f);
    Step(4);
    EXPECT_EQ(value, 10.0f) << "it waits out its delay at the From value";
    // This fifth step uses up the 0.5 s delay; the ten after it play the whole second.
    Step(1);
    Step(10);
    EXPECT_EQ(value, 3.0f);

    float offset = 3.0f;
    // SetRelative comes before From because From writes the value as soon as it is called. The
    // offset 2 on top of 3 gives 5, and the tween plays back to 3.
    FloatTo(offset, 2.0f, 1.0f).SetRelative().From();
    EXPECT_EQ(offset, 5.0f);
    Step(10);
    EXPECT_EQ(offset, 3.0f);
}

TEST_F(TweenManagerTest, RelativeEndIsAnOffsetFromTheStart) {
    float value = 4.0f;
    FloatTo(value, 2.0f, 1.0f).SetRelative();
    value = 5.0f;  // read at start, not at creation
    Step(10);
    // 5 + 2. A start read at creation would have ended at 6.
    EXPECT_EQ(value, 7.0f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    Ease ease;
    // Times must rise within a case, because playback moves forward from one sample to the next.
    std::vector<std::pair<int, float>> samples;  // tenths of a second played -> value
    bool activeAtEnd;
};

TEST_F(TweenManagerTest, LoopsRestartYoyoAndIncrement) {
    // The last sample of each finite case is the resting value. Restart stays at 10 and does not
    // snap back to 0, yoyo rests at 0 after an even number of loops and at 10 after an odd one,
    // and each incremental loop starts where the one before ended.
    const std::vector<LoopCase> cases = {
        {"restart", LoopType::Restart, 2, Ease::Linear, {{5, 5}, {12, 2}, {19, 9}, {20, 10}}, false},
        {"yoyo", LoopType::Yoyo, 2, Ease::Linear, {{5, 5}, {12, 8}, {18, 2}, {20, 0}}, false},
        {"yoyo odd", LoopType::Yoyo, 3, Ease::Linear, {{15, 5}, {25, 5}, {30, 10}}, false},
        // Going back replays the curve mirrored: 0.25 s into the way back sits where 0.75 s sat.
        {"yoyo eased", LoopType::Yoyo, 2, Ease::OutQuad, {{5, 7.5f}, {12, 9.6f}, {20, 0}}, false},
        {"incremental",
         LoopType::Incremental,
         3,
         Ease::Linear,
         {{5, 5}, {15, 15}, {25, 25}, {30, 30}},
         false},
        {"endless", LoopType::Restart, -1, Ease::Linear, {{5, 5}, {55, 5}, {101, 1}}, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager per case, since the tween's lambdas refer to locals of this loop body, and the
        // endless case is still active when its turn ends.
        TweenManager m;
        float value = 0;
        int completes = 0;
        Tween t = m.Float(
                       nullptr, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completes; });
        // Carries over between samples: going from 5 to 12 plays seven more steps, not twelve.
        int played = 0;
        for (const auto& [tenths, expected] : c.samples) {
            for (; played < tenths; ++played) m.Advance(0.1f, 0.1f);
            EXPECT_NEAR(value, expected, 1e-3f) << "at " << tenths / 10.0f << " s";
        }
        EXPECT_EQ(t.IsActive(), c.activeAtEnd);
        // OnComplete marks the end of all loops and not of each one, so an endless tween has not
        // fired it.
        EXPECT_EQ(completes, c.activeAtEnd ? 0 : 1);
    }
}

TEST_F(TweenManagerTest, CompletingEndlessLoopsStopsAtTheEndOfTheCurrentLoop) {
    float value = 0;
    int completes = 0;
    Tween t =
        FloatTo(value, 10.0f, 1.0f).SetLoops(-1, LoopType::Incremental).OnComplete([&] { ++completes; });
    // 2.5 s is the middle of the third loop, which runs from 20 to 30; completing has to land on
    // 30.
    Step(25);
    // The default duration counts the loops, hence infinity here; passing false asks for a single
    // loop.
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_EQ(t.Duration(false), 1.0f);
    t.Complete();
    EXPECT_NEAR(value, 30.0f, 1e-3f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, TimeScaleZeroFreezesOnlyScaledTweens) {
    float scaled = 0, independent = 0;
    FloatTo(scaled, 1.0f, 1.0f);
    FloatTo(independent, 1.0f, 1.0f).SetUpdate(true);
    // Zero scaled time with a real step of 0.1 s, as in a paused game.
    for (int i = 0; i < 5; ++i) tweens.Advance(0.0f, 0.1f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(independent, 0.5f, 1e-5f);
    // Half speed: the scaled one follows the scaled time.
    for (int i = 0; i < 4; ++i) tweens.Advance(0.05f, 0.1f);
    // Four steps of 0.05 s of scaled time make 0.2, while the unscaled tween adds 0.4 to the 0.5
    // it had.
    EXPECT_NEAR(scaled, 0.2f, 1e-5f);
    EXPECT_NEAR(independent, 0.9f, 1e-5f);
}

TEST_F(TweenManagerTest, ZeroDurationCompletesOnItsFirstAdvanceEvenWhenTimeIsFrozen) {
    float value = 0;
    int completes = 0;
    // Three loops of no length still end in one completion.
    Tween t = FloatTo(value, 3.0f, 0.0f).SetLoops(3).OnComplete([&] { ++completes; });
    EXPECT_EQ(value, 0.0f);
    // No time passes at all, so the end comes from being advanced and not from elapsed time.
    tweens.Advance(0.0f, 0.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, KillAndCompleteByTarget) {
    // The integers serve as target keys through their addresses; their values are not read.
    int a = 0, b = 0;
    float va = 0, vb = 0, vb2 = 0, vnull = 0;
    Tween ta = FloatTo(va, 1.0f, 1.0f, &a);
    Tween tb = FloatTo(vb, 1.0f, 1.0f, &b);
    // The delay is far longer than the 0.3 s played, so this tween has not started when it is
    // completed by target.
    Tween tb2 = FloatTo(vb2, 2.0f, 1.0f, &b).SetDelay(5.0f);
    Tween tn = FloatTo(vnull, 1.0f, 1.0f);
    Record(ta, "a");
    Record(tb, "b");
    Record(tb2, "b2");
    Step(3);
    // Drops the start events of a and b, so the lists below hold just what kill and complete
    // cause.
    events.clear();
    EXPECT_TRUE(tweens.IsTweening(&a));

    EXPECT_EQ(tweens.Kill(&a), 1);
    EXPECT_NEAR(va, 0.3f, 1e-5f) << "killing leaves the value where it was";
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_EQ(events, std::vector<std::string>{"a.kill"});

    events.clear();
    EXPECT_EQ(tweens.Complete(&b), 2);
    EXPECT_EQ(vb, 1.0f);
    EXPECT_EQ(vb2, 2.0f) << "a tween still in its delay jumps to its end too";
    // The tween still in its delay fires its start first, so every completion is preceded by a
    // start. The first tween had already started and does not fire it twice.
    EXPECT_EQ(events,
              (std::vector<std::string>{"b.complete", "b.kill", "b2.start", "b2.complete", "b2.kill"}));

    // The tween held by tn has a null target, which means no target; a null key must not pick it
    // up.
    EXPECT_EQ(tweens.Kill(static_cast<const void*>(nullptr)), 0) << "a null key matches nothing";
    EXPECT_TRUE(tn.IsActive());
    EXPECT_EQ(tweens.Kill(&a), 0);
}

TEST_F(TweenManagerTest, KillById) {
    float x = 0, y = 0;
    FloatTo(x, 1.0f, 1.0f).SetId("slide");
    FloatTo(y, 1.0f, 1.0f).SetId("other");
    // The second argument completes before killing, so x jumps to its end although no Advance has
    // run.
    EXPECT_EQ(tweens.KillById("slide", true), 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(tweens.KillById(""), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenManagerTest, KillAllEndsEverythingAndCanComplete) {
    float x = 0, y = 0;
    int kills = 0;
    FloatTo(x, 1.0f, 1.0f).OnKill([&] { ++kills; });
    FloatTo(y, 1.0f, 1.0f).OnKill([&] { ++kills; });
    Step(1);
    // With true, each value goes to its end first, and each kill callback still runs once.
    tweens.KillAll(true);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, CallbacksMayKillCompleteAndStartTweens) {
    // Each case builds tweens whose callbacks end or start tweens mid-Advance; none may crash, fire
    // a callback twice, or move a tween that was ended.
    struct Case {
        const char* name;
        // Receives a harness built for that case alone, so one case's events and tweens cannot
        // leak into the next.
        std::function<void(TweenHarness&)> run;
    };
    const std::vector<Case> cases = {
        {"OnUpdate kills its own tween",
         [](TweenHarness& f) {
             float v = 0;
             Tween t;
             // The handle is declared before the tween so the lambda can refer to it; it is
             // assigned before the first Step, which is when the callback can first run.
             t = f.FloatTo(v, 1.0f, 1.0f).OnUpdate([&] { t.Kill(); });
             f.Record(t, "t");
             f.Step(3);
             // The value was written before OnUpdate ran, so one step of 0.1 stays. The kill stops
             // the other two steps and leaves no completion in the events.
             EXPECT_NEAR(v, 0.1f, 1e-5f);
             EXPECT_EQ(f.events, (std::vector<std::string>{"t.start", "t.kill"}));
         }},
        {"OnComplete kills and completes its own tween",
         [](TweenHarness& f) {
             float v = 0;
             Tween t;
             // Ending a tween that is already ending must do nothing more: both calls come from
             // inside its completion, and each event is still listed once.
             t = f.FloatTo(v, 1.0f, 0.2f).OnComplete([&] {
                 f.events.push_back("t.complete");
                 t.Complete();
                 t.Kill();
             });
             t.OnKill([&] { f.events.push_back("t.kill"); });
             f.Step(3);
             EXPECT_EQ(f.events, (std::vector<std::string>{"t.complete", "t.kill"}));
         }},
        {"a callback kills a tween later in the same Advance",
         [](TweenHarness& f) {
             float a = 0, b = 0;
             Tween tb;
             // This tween is created first and so runs first. Its callback ends the other before
             // that one has had its turn, so b stays at 0.
             f.FloatTo(a, 1.0f, 1.0f).OnUpdate([&] { tb.Kill(); });
             tb = f.FloatTo(b, 1.0f, 1.0f);
             f.Step(2);
             EXPECT_EQ(b, 0.0f);
             EXPECT_FALSE(tb.IsActive());
         }},
        {"a callback completes an earlier tween",
         [](TweenHarness& f) {
             float a = 0, b = 0;
             int completes = 0;
             Tween ta = f.FloatTo(a, 1.0f, 1.0f).OnComplete([&] { ++completes; });
             // The earlier tween has already moved to 0.1 in this Advance when it is completed. On
             // the second step the same call reaches a finished tween and does nothing.
             f.FloatTo(b, 1.0f, 1.0f).OnUpdate([&] { ta.Complete(); });
             f.Step(2);
             EXPECT_EQ(a, 1.0f);
             EXPECT_EQ(completes, 1);
         }},
        {"a tween started in a callback first moves on the next Advance",
         [](TweenHarness& f) {
             float a = 0, b = 0;
             Tween tb;
             // The new tween must wait for the next Advance; otherwise it would use up the step
             // that ended the first one and start at 0.1.
             f.FloatTo(a, 1.0f, 0.1f).OnComplete([&] { tb = f.FloatTo(b, 1.0f, 1.0f); });
             f.Step(1);
             EXPECT_TRUE(tb.IsActive());
             EXPECT_EQ(b, 0.0f);
             EXPECT_EQ(tb.Elapsed(), 0.0f);
             f.Step(1);
             EXPECT_NEAR(b, 0.1f, 1e-5f);
         }},
        {"OnKill kills everything",
         [](TweenHarness& f) {
             float a = 0, b = 0;
             int kills = 0;
             // The inner KillAll runs while the outer one is still going through the tweens. Each
             // kill callback must still run once, which makes two.
             f.FloatTo(a, 1.0f, 1.0f).OnKill([&] {
                 ++kills;
                 f.tweens.KillAll();
             });
             f.FloatTo(b, 1.0f, 1.0f).OnKill([&] { ++kills; });
             f.tweens.KillAll();
             f.Step(2);
             EXPECT_EQ(kills, 2);
             EXPECT_EQ(b, 0.0f);
         }},
        {"a callback replaces itself",
         [](TweenHarness& f) {
             float v = 0;
             int first = 0, second = 0;
             Tween t;
             // The callback swaps itself out while it is running. The new one takes over from the
             // next update, so three steps split into one and two.
             t = f.FloatTo(v, 1.0f, 1.0f).OnUpdate([&] {
                 ++first;
                 t.OnUpdate([&] { ++second; });
             });
             f.Step(3);
             EXPECT_EQ(first, 1);
             EXPECT_EQ(second, 2);
         }},
        {"Advance from a callback is refused",
         [](TweenHarness& f) {
             float v = 0;
             LogCapture log;
             // The nested ten seconds would carry the tween to its end. The value stays at 0.1, so
             // just the outer step counted.
             f.FloatTo(v, 1.0f, 1.0f).OnUpdate([&] { f.tweens.Advance(10.0f, 10.0f); });
             f.Step(1);
             EXPECT_NEAR(v, 0.1f, 1e-5f);
             EXPECT_TRUE(log.Contains("advanced from inside a tween callback"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHarness harness;
        c.run(harness);
    }
}

TEST_F(TweenManagerTest, DeadHandlesAreHarmless) {
    // A default handle refers to no tween. Calls on it are ignored, setters can still be chained,
    // and both times read as zero.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    none.Pause();
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_EQ(none.Elapsed(), 0.0f);
    EXPECT_EQ(none.Duration(), 0.0f);

    float a = 0, b = 0;
    Tween old = FloatTo(a, 1.0f, 0.1f);
    Step(2);  // done, and its slot recycled
    // Created after the first tween has ended so that it can take over the freed slot, the
    // situation in which a stale handle could hit the wrong tween.
    Tween fresh = FloatTo(b, 1.0f, 1.0f);
    old.Kill();
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying()) << "an old handle never reaches the tween that reuses its slot";

    Tween orphan;
    {
        // The inner scope destroys the manager while the handle declared outside it lives on.
        auto manager = std::make_unique<TweenManager>();
        orphan = manager->Float(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive()) << "a handle that outlives its manager reads as dead";
    orphan.Kill(true);
}

TEST_F(TweenManagerTest, PauseHoldsAndPlayResumes) {
    float v = 0;
    Tween t = FloatTo(v, 1.0f, 1.0f);
    Step(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Half a second passes while paused and is not made up later: after Play one step leads from
    // 0.2 to 0.3.
    Step(5);
    EXPECT_NEAR(v, 0.2f, 1e-5f);
    t.Play();
    Step(1);
    EXPECT_NEAR(v, 0.3f, 1e-5f);
}

TEST_F(TweenManagerTest, LinkedObjectEndingKillsTheTweenSilently) {
    LifeToken token;
    float v = 0;
    Tween t = FloatTo(v, 1.0f, 1.0f).SetLink(token);
    Record(t, "t");
    Step(2);
    // Removes the start event, so an empty list afterwards means that neither complete nor kill
    // was reported.
    events.clear();
    token.End();
    // After the link ends, this Advance must not move the value, which stays at the 0.2 reached
    // before.
    Step(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(v, 0.2f, 1e-5f);
    EXPECT_TRUE(events.empty());
    t.Complete();
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenManagerTest, GenericTweensOfEveryValueType) {
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color color = Color::Black();
    float alpha = 1.0f;
    // Starts outside the 10 to 20 range of its tween, so a setter that did not run could not pass
    // for a result.
    float virtualValue = -1.0f;
    tweens.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 1.0f).SetEase(Ease::Linear);
    tweens.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    tweens
        .ColorTo(
            &color, [&] { return color; }, [&](Color c) { color = c; }, Color(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .Fade(
            &alpha, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    // This form takes both ends and needs no getter, so the variable's own -1 plays no part:
    // halfway is 15.
    tweens.Float(nullptr, 10.0f, 20.0f, 1.0f, [&](float f) { virtualValue = f; }).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(v2.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v2.y, 2.0f, 1e-5f);
    EXPECT_NEAR(v3.z, 1.5f, 1e-5f);
    // Every channel is blended on its own. Green goes from 0 to 0.5 and is at 0.25, alpha goes
    // from 1 to 0 and is at 0.5.
    EXPECT_NEAR(color.g, 0.25f, 1e-5f);
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(virtualValue, 15.0f, 1e-4f);
    Step(5);
    EXPECT_EQ(color, Color(1, 0.5f, 0, 0));
    EXPECT_EQ(v3, Vec3(1, 2, 3));
    EXPECT_EQ(virtualValue, 20.0f);
}

TEST_F(TweenManagerTest, ThrowingCallbacksAndSettersAreLoggedAndContained) {
    LogCapture log;
    float a = 0, b = 0, c = 0;
    int kills = 0;
    // The throwing completion comes before the kill callback, which has to run all the same.
    FloatTo(a, 1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); }).OnKill([&] { ++kills; });
    // The setter throws on its first write, and the tween is then stopped instead of failing again
    // on each Advance.
    tweens.Float(
        nullptr, [&] { return b; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    // Created last, so it gets its turn after both failures in the same Advance. It is also the
    // one tween still active at the end.
    FloatTo(c, 1.0f, 1.0f);
    Step(2);
    EXPECT_TRUE(log.Contains("OnComplete callback failed: boom"));
    EXPECT_TRUE(log.Contains("setter failed: bad setter"));
    EXPECT_EQ(kills, 1) << "the tween still ends properly";
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "the tween whose setter threw is stopped";
    EXPECT_NEAR(c, 0.2f, 1e-5f) << "other tweens carry on";
}

TEST_F(TweenManagerTest, BadSettingsAreLoggedAndFallBack) {
    LogCapture log;
    float a = 0, b = 0, c = 0;
    int completes = 0;
    FloatTo(a, 1.0f, -2.0f).OnComplete([&] { ++completes; });
    // Checked right after the call: the bad duration is reported when the tween is made, not when
    // it plays.
    EXPECT_TRUE(log.Contains("duration -2"));
    FloatTo(b, std::nanf(""), 1.0f).OnComplete([&] { ++completes; });
    EXPECT_TRUE(log.Contains("not a finite number"));
    // Both settings are bad here and each is logged. The tween then plays a single loop without a
    // delay.
    Tween loops = FloatTo(c, 1.0f, 0.5f).SetLoops(-7).SetDelay(-1.0f);
    EXPECT_TRUE(log.Contains("-7 is not a loop count"));
    EXPECT_TRUE(log.Contains("SetDelay"));
    // Without getter and setter there is nothing to move, yet the tween still runs its course so
    // that code waiting for its completion carries on.
    tweens.To<float>(nullptr, nullptr, 1.0f, 0.1f).OnComplete([&] { ++completes; });
    EXPECT_TRUE(log.Contains("without a getter"));
    Step(10);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f) << "a tween to a non-number holds still";
    EXPECT_EQ(c, 1.0f);
    // A finished tween leaves a dead handle, whose duration reads as zero; had the loops gone on,
    // it would not.
    EXPECT_EQ(loops.Duration(), 0.0f) << "done after one loop";
    // The three are the negative duration, the non-number and the missing getter. The tween with
    // the bad loop count has no callback.
    EXPECT_EQ(completes, 3) << "bad input still delivers its callbacks";
}

}  // namespace
