// The behaviour contract: the start rule, stops, the per-frame loop over snapshots, the wait for the
// global manager, and the reentrancy orders.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/behaviours/BehaviourTestKit.h"
#include "support/EngineFixture.h"

using namespace behaviour_test;

namespace {

// Drives a character whose behaviours A, B and C record their calls, and checks when the manager
// starts, repeats, updates and stops them. Requests go in by ID or by reference; the outcome is
// read from the counters on a behaviour, from the shared journal where order across behaviours
// matters, and from the active list. This fixture makes a global manager before the character,
// because a manager that waits for the game refuses starts without one. The tests of initial
// behaviours begin without it to show the wait and the refusal.
class BehaviourManagerTest : public testing_support::EngineTest {
protected:
    BehaviourManagerTest() {
        MakeGlobal(E());
        c = MakeCharacter(E(), {"A", "B", "C"}, &journal);
    }
    // IDs in the order of the active list. An entry whose Get() gives null is skipped, so the
    // result can be shorter than the list itself.
    std::vector<std::string> Active() const {
        std::vector<std::string> ids;
        for (const auto& ref : c.manager->ActiveBehaviours())
            if (ref.Get()) ids.push_back(ref->ID);
        return ids;
    }

    // The behaviours hold a pointer to this vector; tests clear it after their setup so that only
    // the calls under test remain.
    std::vector<std::string> journal;
    TestCharacter c;
};

TEST_F(BehaviourManagerTest, BehavioursTakeTheirObjectNamesAsIDs) {
    ASSERT_EQ(c.manager->allBehaviours.size(), 3u);
    EXPECT_EQ(c[0].ID, "A");
    EXPECT_EQ(c.manager->GetABehaviour("B"), &c[1]);
    EXPECT_EQ(c.manager->GetABehaviour("b"), nullptr) << "IDs are case-sensitive";
    EXPECT_TRUE(c[2].manager.Is(c.manager));
}

// One start request against the state the behaviour is in.
struct StartCase {
    // The five flags describe the state before the request and the last three fields the expected
    // outcome.
    const char* name;
    bool repeatable;
    bool alreadyActive;
    bool available;
    bool managerObjectOn;
    bool blockerActive;
    int starts;   // OnStart calls caused by the request
    int repeats;  // OnRepeat calls caused by the request
    bool activeAfter;
};

class StartRuleTest : public BehaviourManagerTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartRuleTest, FollowsTheStartRule) {
    const StartCase s = GetParam();
    RecordingBehaviour& a = c[0];
    a.IsRepeatable = s.repeatable;
    // B is on A's blocking list in each case, but it blocks only once blockerActive has started
    // it.
    a.dontStartIfTheseBehavioursAreActive.emplace_back(&c[1]);
    // The order of this setup matters: A has to start while it is available, its manager object is
    // on and B is idle, or the setup's own start would be refused. The conditions that refuse are
    // therefore applied afterwards.
    if (s.alreadyActive) c.manager->StartABehaviour(a, std::string("first"));
    if (s.blockerActive) c.manager->StartABehaviour(c[1]);
    a.IsAvailable = s.available;
    if (!s.managerObjectOn) c.manager->Owner().SetActive(false);
    // Counted from after the setup, so a first start made there does not show: in
    // ActiveRepeatableRepeats A has already started once, yet the request must add 0 starts and 1
    // repeat.
    const int startsBefore = a.starts, repeatsBefore = a.repeats;
    const auto activeBefore = c.manager->ActiveBehaviours().size();

    c.manager->StartABehaviour("A", std::string("second"));

    EXPECT_EQ(a.starts - startsBefore, s.starts);
    EXPECT_EQ(a.repeats - repeatsBefore, s.repeats);
    EXPECT_EQ(c.manager->IsBehaviourActive(a), s.activeAfter);
    if (s.repeats > 0) {
        EXPECT_EQ(std::any_cast<std::string>(a.lastValue), "second") << "the repeat gets the new value";
        EXPECT_EQ(c.manager->ActiveBehaviours().size(), activeBefore) << "the active list is unchanged";
    }
}

// A refusal leaves a running behaviour running: in BlockedRepeatIsRefused the request adds neither
// a start nor a repeat because B is active, but activeAfter stays true. The blocking list thus
// holds for repeats as well as for first starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartRuleTest,
    testing::Values(StartCase{"IdleStarts", false, false, true, true, false, 1, 0, true},
                    StartCase{"ActiveIsRefused", false, true, true, true, false, 0, 0, true},
                    StartCase{"ActiveRepeatableRepeats", true, true, true, true, false, 0, 1, true},
                    StartCase{"UnavailableIsRefused", false, false, false, true, false, 0, 0, false},
                    StartCase{"ManagerOffIsRefused", false, false, true, false, false, 0, 0, false},
                    StartCase{"BlockedIsRefused", false, false, true, true, true, 0, 0, false},
                    StartCase{"BlockedRepeatIsRefused", true, true, true, true, true, 0, 0, true}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(BehaviourManagerTest, ARefusedStartByItsBlockingListIsStillLogged) {
    c.manager->log = true;
    c[0].dontStartIfTheseBehavioursAreActive.emplace_back(&c[1]);
    c.manager->StartABehaviour("B");
    // Capturing begins after B has started, so the "Started" line found below comes from A's
    // refused request. Such a line tells of a request, not of a behaviour that is running.
    engine::LogCapture log;
    c.manager->StartABehaviour("A");
    EXPECT_FALSE(c.manager->IsBehaviourActive("A"));
    EXPECT_TRUE(log.Contains("Started - A"));
    c.manager->StopABehaviour("B");
    EXPECT_TRUE(log.Contains("Stoped - B"));
}

TEST_F(BehaviourManagerTest, UnknownIDsDoNothingAndLogNothing) {
    // With logging on, an empty capture shows that an unknown ID is dropped before anything is
    // logged.
    c.manager->log = true;
    engine::LogCapture log;
    c.manager->StartABehaviour("Nobody");
    c.manager->StopABehaviour("Nobody");
    EXPECT_TRUE(Active().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BehaviourManagerTest, OnStartRunsBeforeTheBehaviourJoinsTheActiveList) {
    // Begins as true so that the test also fails if the hook never runs.
    bool sawItselfActive = true;
    c[0].onStart = [&] {
        sawItselfActive = c.manager->IsBehaviourActive("A");
        c.manager->StartABehaviour("B");  // started from inside: joins first
    };
    c.manager->StartABehaviour("A");
    EXPECT_FALSE(sawItselfActive);
    // B was started and listed while A's OnStart was still running; A joined only after that call
    // returned.
    EXPECT_EQ(Active(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(BehaviourManagerTest, KillSelfInsideItsOwnOnStartFindsNothingToStop) {
    // A is not yet in the active list at this point, so the stop finds nothing and A joins
    // afterwards. A behaviour cannot cancel its own start this way.
    c[0].onStart = [&] { c[0].KillSelf(); };
    c.manager->StartABehaviour("A");
    EXPECT_TRUE(c.manager->IsBehaviourActive("A"));
    EXPECT_EQ(c[0].stops, 0);
}

TEST_F(BehaviourManagerTest, AStopLeavesTheListBeforeOnStopAndOnlyOnce) {
    bool activeInOnStop = true;
    c[0].onStop = [&] { activeInOnStop = c.manager->IsBehaviourActive("A"); };
    c.manager->StartABehaviour("A");
    RunFor(0.5);
    c.manager->StopABehaviour("A");
    EXPECT_FALSE(activeInOnStop);
    ASSERT_TRUE(c[0].LastFinishTime.has_value());
    const double finished = *c[0].LastFinishTime;
    EXPECT_NEAR(finished, E().GetTime().gameTime, 1e-9);
    // Moves the clock on, so a second stop that wrote LastFinishTime again would give a different
    // value.
    RunFor(0.5);
    c.manager->StopABehaviour("A");
    EXPECT_EQ(c[0].stops, 1) << "stopping a stopped behaviour does nothing";
    EXPECT_EQ(*c[0].LastFinishTime, finished);
}

// RecordingBehaviour passes OnStart and OnStop on to Behaviour after its own work; an override
// that left out those calls would raise neither event.
TEST_F(BehaviourManagerTest, StartedAndStoppedEventsAreRaisedByTheBaseOperations) {
    int started = 0, stopped = 0;
    c[0].OnStarted.Subscribe([&] { ++started; });
    c[0].OnStoped.Subscribe([&] { ++stopped; });
    c.manager->StartABehaviour("A");
    c.manager->StopABehaviour("A");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
}

TEST_F(BehaviourManagerTest, TheFrameLoopUpdatesASnapshotInStartOrder) {
    // A stops B and starts C during A's update: B still gets this frame's update, C waits a frame.
    bool done = false;
    // The flag limits the hook to the first frame, which keeps the second frame's journal to plain
    // updates.
    c[0].onUpdate = [&] {
        if (done) return;
        done = true;
        c.manager->StopABehaviour("B");
        c.manager->StartABehaviour("C");
    };
    c.manager->StartABehaviour("A");
    c.manager->StartABehaviour("B");
    journal.clear();
    Frames(1);
    // B.OnUpdate comes after B.OnStop, so a behaviour must cope with one more update after it was
    // stopped within the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnUpdate", "B.OnStop", "C.OnStart", "B.OnUpdate"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnUpdate", "C.OnUpdate"}));
}

TEST_F(BehaviourManagerTest, StopAllCallsKillSelfOnEveryBehaviourInListOrder) {
    c.manager->StartABehaviour("C");
    c.manager->StartABehaviour("A");
    journal.clear();
    c.manager->StopAllBehaviours();
    // C started first but A stops first: the order is that of allBehaviours, not of the starts. B
    // was never active and so gets no OnStop.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnStop", "C.OnStop"}));
    EXPECT_TRUE(Active().empty());
}

TEST_F(BehaviourManagerTest, KillAllKeepsTheListedAndRefusesRestartsCausedByTheStops) {
    // Stopping A would start B again; during KillAll that start is refused.
    c[0].onStop = [&] { c.manager->StartABehaviour("B"); };
    for (const char* id : {"A", "C"}) c.manager->StartABehaviour(id);
    const std::vector<std::string> keep = {"C"};
    c.manager->KillAllBehaviours(&keep);
    EXPECT_EQ(Active(), std::vector<std::string>{"C"});
    // Whatever refuses B's start during the call must not outlast it, or later starts would be
    // refused as unavailable.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c[static_cast<std::size_t>(i)].IsAvailable) << "available again";

    c.manager->KillAllBehaviours(nullptr);
    EXPECT_EQ(Active(), std::vector<std::string>{"C"}) << "no list at all stops nothing";
    // An empty list differs from a null one: it keeps nothing, so C is stopped too.
    const std::vector<std::string> none;
    c.manager->KillAllBehaviours(&none);
    EXPECT_TRUE(Active().empty());
}

TEST_F(BehaviourManagerTest, ADisabledManagerKeepsItsActiveBehavioursButGetsNoUpdates) {
    c.manager->StartABehaviour("A");
    Frames(1);
    const int updates = c[0].updates;
    c.manager->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(c[0].updates, updates);
    EXPECT_EQ(Active(), std::vector<std::string>{"A"});
    c.manager->SetEnabled(true);
    Frames(1);
    // Exactly one more: the three frames missed while disabled are not made up.
    EXPECT_EQ(c[0].updates, updates + 1);
}

TEST_F(BehaviourManagerTest, ASecondGlobalManagerRemovesItself) {
    auto* first = game::GlobalBehaviourManager::Instance();
    // Held through a Ref because the component is gone a frame later; a plain reference would then
    // dangle, while the Ref can report that it is no longer valid.
    engine::Ref<game::GlobalBehaviourManager> second(&MakeGlobal(E()));
    Frames(1);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(game::GlobalBehaviourManager::Instance(), first);
}

// Has no global manager of its own, so a test decides if and when one appears.
class InitialBehavioursTest : public testing_support::EngineTest {};

TEST_F(InitialBehavioursTest, StartOnceAfterTheGlobalManagerExistsWithinHalfToOneAndAHalfSeconds) {
    std::vector<std::string> journal;
    TestCharacter c = MakeCharacter(E(), {"Initial", "Other"}, &journal);
    c.manager->initialBehaviour.emplace_back(&c[0]);
    RunFor(3);
    EXPECT_EQ(c[0].starts, 0) << "no global manager yet";

    MakeGlobal(E());
    // The wait is measured from here and not from the character's creation, which is already three
    // seconds back. The loop gives up after 3 seconds, well beyond the longest wait allowed.
    const double created = E().GetTime().gameTime;
    while (c[0].starts == 0 && E().GetTime().gameTime < created + 3) Frames(1);
    const double waited = E().GetTime().gameTime - created;
    // The start is noticed only after a whole frame, so the range of 0.5 to 1.5 seconds is widened
    // by one frame below and two above.
    EXPECT_GE(waited, 0.5 - 1.0 / 60);
    EXPECT_LE(waited, 1.5 + 2.0 / 60);
    ASSERT_EQ(c[0].starts, 1);
    EXPECT_TRUE(std::any_cast<bool>(c[0].lastValue)) << "initial behaviours get true";
    EXPECT_TRUE(c.manager->IsInitialBehaviourStarted());

    // Stopped first, so that a second start after the object is enabled again would be counted and
    // not refused as already active.
    c.manager->StopABehaviour("Initial");
    c.manager->Owner().SetActive(false);
    c.manager->Owner().SetActive(true);
    RunFor(3);
    EXPECT_EQ(c[0].starts, 1) << "not again after a disable and enable";
    // Starts them inside the call, with no new wait: no frame runs before the count is read.
    c.manager->RefreshInitialBehaviours();
    EXPECT_EQ(c[0].starts, 2);
}

TEST_F(InitialBehavioursTest, WithoutTheGlobalManagerAStartThatWaitsForTheGameIsRefusedWithAnError) {
    std::vector<std::string> journal;
    TestCharacter c = MakeCharacter(E(), {"A"}, &journal);
    engine::LogCapture log;
    c.manager->StartABehaviour("A");
    EXPECT_EQ(c[0].starts, 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    c.manager->isWaitsGameStateToStart = false;
    c.manager->StartABehaviour("A");
    EXPECT_EQ(c[0].starts, 1) << "a manager that does not wait needs no global manager";
}

}  // namespace
