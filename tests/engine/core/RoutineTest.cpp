// Timed routines: each wait resumes at its own step, nested routines, and stopping.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Has no behaviour of its own; it gives the routines a component to belong to.
class Host : public Component {};

class RoutineTest : public testing_support::EngineTest {
protected:
    Host& NewHost(const char* name = "host") { return E().CreateObject(name).AddComponent<Host>(); }
};

// Routines take what they touch as parameters: a capturing lambda's closure would be gone by the
// time the routine resumes.
Routine MarkAroundWait(std::vector<double>* marks, double seconds) {
    // Game time is read on both sides of the wait, so the test can compare the difference with the
    // seconds asked for.
    marks->push_back(Time::GameTime());
    co_await Wait(seconds);
    marks->push_back(Time::GameTime());
}

Routine SetAfterWait(bool* flag, double seconds, bool realtime) {
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await Wait(seconds);
    *flag = true;
}

Routine FrameMarks(std::vector<std::int64_t>* frames, const bool* flag) {
    co_await NextFrame();
    frames->push_back(Time::FrameCount());
    co_await EndOfFrame();
    frames->push_back(Time::FrameCount());
    // The lambda copies the pointer and not the bool, so a later change made by the test is seen
    // when the condition is checked again.
    co_await WaitUntil([flag] { return *flag; });
    frames->push_back(Time::FrameCount());
}

// The name is taken by value, so the routine's own frame keeps a copy of it across the wait.
Routine Inner(std::vector<std::string>* steps, std::string name) {
    steps->push_back(name + " start");
    co_await NextFrame();
    steps->push_back(name + " end");
}

Routine Outer(std::vector<std::string>* steps) {
    // The second inner routine is not even created until the first has ended, so their steps
    // cannot interleave.
    co_await Inner(steps, "a");
    co_await Inner(steps, "b");
    steps->push_back("outer end");
}

Routine TickForever(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

Routine DestroyOwnObject(SceneObject* object, int* after) {
    co_await NextFrame();
    DestroyNow(object);
    ++*after;  // the frame is still alive until it next suspends
    co_await NextFrame();
    // Must not be reached: destroying the object stops the routine at the wait above, which leaves
    // the count at 1.
    ++*after;
}

Routine SetAtOnce(bool* ran) {
    *ran = true;
    // Makes the function a coroutine although it has no wait; without it the body would be an
    // ordinary function that returns nothing.
    co_return;
}

Routine ThrowAfterAFrame() {
    // Waits first, so the exception comes up when the scheduler resumes the routine and not inside
    // StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenResumesAfterScaledTime) {
    Host& host = NewHost();
    std::vector<double> marks;
    host.StartRoutine(MarkAroundWait(&marks, 0.5));
    ASSERT_EQ(marks.size(), 1u);
    Frames(29);  // 0.483 s
    EXPECT_EQ(marks.size(), 1u);
    // 31 frames are about 0.517 s, past the half second. A wait ends on a frame, so it may run
    // over by up to one frame of 1/60 s but must not end early.
    Frames(2);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_GE(marks[1] - marks[0], 0.5 - 1e-6);
    EXPECT_LT(marks[1] - marks[0], 0.5 + 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTheTimeScale) {
    Host& host = NewHost();
    bool scaled = false, real = false;
    Time::SetTimeScale(0);
    host.StartRoutine(SetAfterWait(&scaled, 0.1, false));
    host.StartRoutine(SetAfterWait(&real, 0.1, true));
    // Twelve frames are 0.2 s unscaled, twice the wait, while at a scale of 0 the scaled time does
    // not move.
    Frames(12);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndWaitUntil) {
    Host& host = NewHost();
    std::vector<std::int64_t> frames;
    bool flag = false;
    host.StartRoutine(FrameMarks(&frames, &flag));
    const auto start = Time::FrameCount();
    Frames(1);
    // The next frame and its end fall in the same frame, so both marks carry the same number.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{start + 1, start + 1}));
    Frames(5);
    EXPECT_EQ(frames.size(), 2u);
    flag = true;
    Frames(1);
    // One frame, five with the flag still false, and one after it was set: 1 + 5 + 1 = 7.
    EXPECT_EQ(frames.back(), start + 7);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
    Host& host = NewHost();
    std::vector<std::string> steps;
    host.StartRoutine(Outer(&steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"a start"}));
    Frames(1);
    // When the first inner routine ends, the outer one goes on at once, so the second starts in
    // the same frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"a start", "a end", "b start"}));
    Frames(1);
    EXPECT_EQ(steps.back(), "outer end");
    EXPECT_EQ(E().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsOnDeactivationDestructionAndRequest) {
    struct Case {
        const char* name;
        std::function<void(Host&, RoutineHandle)> stop;
    };
    const std::vector<Case> cases = {
        {"deactivate", [](Host& h, RoutineHandle) { h.Owner().SetActive(false); }},
        {"deactivate parent",
         [](Host& h, RoutineHandle) {
             SceneObject& p = CreateObject("parent");
             // Reparented while running, then stopped through the new parent: the host's own
             // switch stays on.
             h.Owner().SetParent(&p);
             p.SetActive(false);
         }},
        {"destroy", [](Host& h, RoutineHandle) { DestroyNow(&h.Owner()); }},
        {"StopRoutine", [](Host& h, RoutineHandle r) { h.StopRoutine(r); }},
        {"StopAllRoutines", [](Host& h, RoutineHandle) { h.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = NewHost(c.name);
        // The routine keeps a pointer to this local, so it must really be stopped before the loop
        // moves to the next case.
        int ticks = 0;
        auto r = host.StartRoutine(TickForever(&ticks));
        Frames(2);
        EXPECT_EQ(ticks, 2);
        c.stop(host, r);
        Frames(3);
        EXPECT_EQ(ticks, 2);
    }
    // Stopped routines are removed from the scheduler and not just paused.
    EXPECT_EQ(E().Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotStopIt) {
    Host& host = NewHost();
    int ticks = 0;
    host.StartRoutine(TickForever(&ticks));
    // Only deactivating the object stops its routines. Switching off the component leaves them
    // ticking, once per frame as before.
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    Host& host = NewHost();
    int after = 0;
    host.StartRoutine(DestroyOwnObject(&host.Owner(), &after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(E().Routines().Count(), 0u);
}

Routine TickFor(int* ticks, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++*ticks;
    }
}

// Many routines on one owner end in any order; the ones left still stop with their owner.
TEST_F(RoutineTest, ManyOnOneOwnerFinishInAnyOrderAndTheRestStopTogether) {
    Host& host = NewHost();
    // Sized up front and never grown, because each routine holds a pointer to its element.
    std::vector<int> ticks(40, 0);
    std::vector<RoutineHandle> handles;
    // The lengths cycle through 1, 3, 5, 2 and 4 frames, so routines started next to each other
    // finish at different times.
    for (int i = 0; i < 40; ++i) handles.push_back(host.StartRoutine(TickFor(&ticks[i], 1 + (i * 7) % 5)));
    // Stops 14 of the 40 before any frame has run, so these never tick.
    for (int i = 0; i < 40; i += 3) host.StopRoutine(handles[i]);
    Frames(3);
    for (int i = 0; i < 40; ++i) {
        // After three frames, routine 2 with length 5 has 3 ticks and still runs. Routine 1 with
        // length 3 also has 3 but has ended, since a routine finishes in the frame of its last
        // tick.
        const int expected = i % 3 == 0 ? 0 : std::min(3, 1 + (i * 7) % 5);
        EXPECT_EQ(ticks[i], expected) << "routine " << i;
        EXPECT_EQ(E().Routines().IsRunning(handles[i].id), i % 3 != 0 && 1 + (i * 7) % 5 > 3) << i;
    }
    host.StopAllRoutines();
    Frames(3);
    // The routines of length 4 and 5 would have gone beyond 3 in the extra frames had they not
    // been stopped.
    for (int i = 0; i < 40; ++i) EXPECT_LE(ticks[i], 3) << "routine " << i;
    EXPECT_EQ(E().Routines().Count(), 0u);
}

// A finished routine's handle never reaches a routine started later in its place.
TEST_F(RoutineTest, AnOldHandleDoesNotStopALaterRoutine) {
    Host& host = NewHost();
    int first = 0, second = 0;
    const RoutineHandle old = host.StartRoutine(TickFor(&first, 1));
    Frames(2);
    ASSERT_EQ(first, 1);
    EXPECT_FALSE(E().Routines().IsRunning(old.id));
    const RoutineHandle later = host.StartRoutine(TickForever(&second));
    EXPECT_NE(later, old);
    // Stopping with the handle of a finished routine does nothing, and the later routine goes on
    // to tick in both frames.
    host.StopRoutine(old);
    Frames(2);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(E().Routines().IsRunning(later.id));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObjectAndErrorsAreLogged) {
    LogCapture log;
    Host& host = NewHost();
    host.Owner().SetActive(false);
    bool ran = false;
    // The refusal shows as a handle that tests false. The body does not run at all, although it
    // has no wait that could hold it back.
    EXPECT_FALSE(host.StartRoutine(SetAtOnce(&ran)));
    EXPECT_FALSE(ran);
    host.Owner().SetActive(true);
    host.StartRoutine(ThrowAfterAFrame());
    Frames(2);
    EXPECT_TRUE(log.Contains("Routine stopped by an error: bad step"));
    // The failed routine is removed, so it is not resumed on later frames.
    EXPECT_EQ(E().Routines().Count(), 0u);
}

}  // namespace
