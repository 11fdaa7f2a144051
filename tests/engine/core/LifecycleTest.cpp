// The order of component callbacks, for nested and late-activated objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One log for all components and services in these tests, so the order of calls between different
// objects can be compared as a single list.
std::vector<std::string> gCalls;

// Logs each callback under its tag. The two per-frame callbacks are logged only on request, to
// keep them out of the tests about creation and teardown.
class Probe : public Component {
public:
    explicit Probe(std::string tag) : _tag(std::move(tag)) {}
    void OnCreate() override { gCalls.push_back(_tag + ".OnCreate"); }
    void OnEnable() override { gCalls.push_back(_tag + ".OnEnable"); }
    void OnFirstFrame() override { gCalls.push_back(_tag + ".OnFirstFrame"); }
    void Update() override {
        if (logUpdates) gCalls.push_back(_tag + ".Update");
    }
    void AfterUpdate() override {
        if (logUpdates) gCalls.push_back(_tag + ".AfterUpdate");
    }
    void OnDisable() override { gCalls.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(_tag + ".OnDestroy"); }
    bool logUpdates = false;

private:
    std::string _tag;
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // The log is a global and keeps its entries from one test to the next unless emptied.
    LifecycleTest() { gCalls.clear(); }
};

TEST_F(LifecycleTest, NestedObjectsCreateParentFirstAndTearDownChildrenFirst) {
    SceneObject& parent = E().CreateObject("parent");
    // Deactivated before the probes are added, so their callbacks are held back until the whole
    // tree is in place.
    parent.SetActive(false);
    SceneObject& child = E().CreateObject("child", &parent);
    parent.AddComponent<Probe>("p");
    child.AddComponent<Probe>("c");
    EXPECT_TRUE(gCalls.empty()) << "nothing runs on an inactive object";

    // The callbacks run inside SetActive, without waiting for a frame. Each object is both created
    // and enabled before its child is reached.
    parent.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnCreate", "p.OnEnable", "c.OnCreate", "c.OnEnable"}));

    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnFirstFrame", "c.OnFirstFrame"}));

    gCalls.clear();
    parent.SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));

    gCalls.clear();
    parent.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"})) << "OnCreate runs only once";

    gCalls.clear();
    // The whole tree is disabled first and only then destroyed, so no OnDestroy runs while another
    // component of the tree is still enabled.
    E().DestroyNow(&parent);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, FrameRunsFirstFramesThenUpdatesThenAfterUpdatesInCreationOrder) {
    auto& a = E().CreateObject("a").AddComponent<Probe>("a");
    auto& b = E().CreateObject("b").AddComponent<Probe>("b");
    a.logUpdates = b.logUpdates = true;
    // Drops the OnCreate and OnEnable entries, which were logged as soon as the components were
    // added.
    gCalls.clear();
    Frames(1);
    // Each step finishes for both objects before the next step begins, so an AfterUpdate can rely
    // on every Update of the frame having run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnFirstFrame", "b.OnFirstFrame", "a.Update", "b.Update",
                                                "a.AfterUpdate", "b.AfterUpdate"}));
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.Update", "a.AfterUpdate", "b.AfterUpdate"}));
}

// Wakes others from its own first frame: one made before it, one made after it, and a new one.
class Waker : public Component {
public:
    Probe* earlier = nullptr;
    Probe* later = nullptr;
    void OnFirstFrame() override {
        gCalls.push_back("waker.OnFirstFrame");
        // Both OnEnable calls happen inside SetEnabled, which is why they follow the waker's own
        // entry before the new object appears.
        earlier->SetEnabled(true);
        later->SetEnabled(true);
        Owner().GetScene()->CreateObject("new").AddComponent<Probe>("new");
    }
};

// First frames keep creation order within a pass: a component woken during the pass runs in it when
// it comes later in that order, otherwise on the next frame, as does one made during the pass.
TEST_F(LifecycleTest, FirstFramesWokenDuringThePassKeepCreationOrder) {
    auto& earlier = E().CreateObject("earlier").AddComponent<Probe>("earlier");
    // Disabled before any frame has run, so its first frame is still owed when the waker enables
    // it.
    earlier.SetEnabled(false);
    auto& waker = E().CreateObject("waker").AddComponent<Waker>();
    auto& later = E().CreateObject("later").AddComponent<Probe>("later");
    later.SetEnabled(false);
    auto& flicker = E().CreateObject("flicker").AddComponent<Probe>("flicker");
    flicker.SetEnabled(false);
    waker.earlier = &earlier;
    waker.later = &later;
    gCalls.clear();
    Frames(1);
    // Of the three woken here, only later comes after the waker among those present when the pass
    // began. The place of earlier has passed, and new was made too late.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"waker.OnFirstFrame", "earlier.OnEnable", "later.OnEnable",
                                                "new.OnCreate", "new.OnEnable", "later.OnFirstFrame"}));
    gCalls.clear();
    // Enabled and disabled again between frames: it logs both changes but gets no first frame, and
    // the pending one is not lost.
    flicker.SetEnabled(true);
    flicker.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"flicker.OnEnable", "flicker.OnDisable",
                                                "earlier.OnFirstFrame", "new.OnFirstFrame"}));
    gCalls.clear();
    flicker.SetEnabled(true);
    // Two frames, to show that the first frame owed since the start is delivered once and not
    // repeated.
    Frames(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"flicker.OnEnable", "flicker.OnFirstFrame"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    SceneObject& root = E().CreateObject("root");
    SceneObject& child = E().CreateObject("child", &root);
    child.SetActive(false);
    auto& probe = child.AddComponent<Probe>("c");
    probe.logUpdates = true;
    // Not even OnCreate runs while the object is inactive, however many frames pass.
    Frames(3);
    EXPECT_TRUE(gCalls.empty());

    root.SetActive(false);
    child.SetActive(true);  // active self, but its parent is not
    Frames(1);
    EXPECT_TRUE(gCalls.empty());
    // IsActive takes the parents into account, whereas IsActiveSelf reports only the object's own
    // switch.
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.IsActiveSelf());

    root.SetActive(true);
    Frames(1);
    // Creation and enabling come with the activation of the root. The frame after it then brings
    // the first frame and both updates together.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnCreate", "c.OnEnable", "c.OnFirstFrame", "c.Update",
                                                "c.AfterUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsCreateButNoEnableOrUpdate) {
    SceneObject& o = E().CreateObject("o");
    o.SetActive(false);
    auto& probe = o.AddComponent<Probe>("x");
    probe.logUpdates = true;
    // Disabled while the object is inactive, so activation finds it switched off. OnCreate depends
    // only on the object being active, while OnEnable also needs the component enabled.
    probe.SetEnabled(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"x.OnCreate"}));
    gCalls.clear();
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"x.OnEnable", "x.OnFirstFrame", "x.Update", "x.AfterUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameAndDestroyNowIsImmediate) {
    SceneObject& later = E().CreateObject("later");
    SceneObject& now = E().CreateObject("now");
    later.AddComponent<Probe>("later");
    now.AddComponent<Probe>("now");
    // The references turn false once their objects are gone, so they can be tested after
    // destruction where a plain reference could not.
    Ref<SceneObject> laterRef(later), nowRef(now);
    gCalls.clear();

    E().Destroy(&later);
    EXPECT_TRUE(laterRef) << "Destroy takes effect at the end of the frame";
    E().DestroyNow(&now);
    EXPECT_FALSE(nowRef);
    // The object waiting for destruction still receives its first frame here, and is disabled and
    // destroyed at the end of the same frame.
    Frames(1);
    EXPECT_FALSE(laterRef);
    // The object destroyed later still lives through this frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"now.OnDisable", "now.OnDestroy", "later.OnFirstFrame",
                                                "later.OnDisable", "later.OnDestroy"}));
    EXPECT_EQ(E().ActiveScene().RootCount(), 0u);
}

class SelfDestroyer : public Component {
public:
    void Update() override {
        ++updates;
        // Destroys its own object in the middle of the update pass, on the second frame. It is the
        // last statement, so no member is touched after the call.
        if (updates == 2) engine::DestroyNow(&Owner());
    }
    int updates = 0;
};

class Spawner : public Component {
public:
    void Update() override {
        // The flag limits this to one new object, made while the update pass is under way.
        if (!spawned) {
            spawned = true;
            auto& p = CreateObject("spawned").AddComponent<Probe>("s");
            p.logUpdates = true;
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, CallbacksMayDestroyThemselvesAndCreateOthersDuringUpdate) {
    SceneObject& o = E().CreateObject("self");
    auto& d = o.AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(d);
    E().CreateObject("spawner").AddComponent<Spawner>();
    // In this frame the destroyer only counts to 1. It removes itself in the next one, when the
    // spawned probe has its first frame.
    Frames(1);
    // The spawned component was created during the update pass: it first updates next frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"s.OnCreate", "s.OnEnable"}));
    gCalls.clear();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"s.OnFirstFrame", "s.Update", "s.AfterUpdate"}));
    // Further frames with no expectations of their own, to run the passes again after a component
    // has left in the middle of one.
    Frames(2);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    E().CreateObject("bad").AddComponent<Thrower>();
    auto& p = E().CreateObject("good").AddComponent<Probe>("g");
    p.logUpdates = true;
    gCalls.clear();
    Frames(1);
    // The logged text names the callback, the component's class and the exception's message.
    EXPECT_TRUE(log.Contains("Update of Thrower failed: boom"));
    // The thrower was created first, so the good probe's Update comes after the exception and must
    // still run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"g.OnFirstFrame", "g.Update", "g.AfterUpdate"}));
}

// Pins the frame order with a service, a tween and components logging each step they see.
class StepService : public EngineService {
public:
    // The digit that opens each entry is the step's place in the frame. Entries sharing a digit
    // are ordered by the expected list in the test.
    const char* ServiceName() const override { return "StepService"; }
    void PollEvents() override { gCalls.push_back("1 events"); }
    void FixedStep(float) override { gCalls.push_back("2 fixed"); }
    void Advance(float, float) override { gCalls.push_back("5 advance"); }
    void LateAdvance(float, float) override { gCalls.push_back("5 camera rig"); }
    void Render() override { gCalls.push_back("7 render"); }
    void EndFrame() override { gCalls.push_back("9 end frame"); }
};

class Doomed : public Component {
public:
    void OnDestroy() override { gCalls.push_back("9 destroyed"); }
};

class StepProbe : public Component {
public:
    void Update() override {
        gCalls.push_back("3 update");
        // Starts the routine once only. A new one each frame would add more routine entries with
        // every update.
        if (!started) {
            started = true;
            StartRoutine(Loop());
        }
    }
    void AfterUpdate() override {
        gCalls.push_back("6 after");
        // Empty in the first frame, since the test sets it afterwards. Destruction is requested in
        // step 6 but carried out in step 9, which shows that Destroy waits.
        if (doomed) Destroy(doomed.Get());
    }
    // Suspends twice per turn, so one routine marks both places in a frame where waiting routines
    // are resumed: after Update and after Render.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            gCalls.push_back("4 routine");
            co_await EndOfFrame();
            gCalls.push_back("8 end of frame");
        }
    }
    bool started = false;
    Ref<Doomed> doomed;
};

TEST_F(LifecycleTest, FrameStepsRunInOrder) {
    // The tweens' service comes first in the list, yet they advance after navigation and animation.
    Tweens().Float(nullptr, 0.0f, 1.0f, 10.0f, [](float) { gCalls.push_back("5 tween"); });
    E().AddService(std::make_unique<StepService>());
    auto& probe = E().CreateObject("probe").AddComponent<StepProbe>();
    // A frame to get the routine going and the first frames done. The log is cleared after it, so
    // that the measured frame holds only the regular steps.
    Frames(1);
    probe.doomed = &E().CreateObject("doomed").AddComponent<Doomed>();
    gCalls.clear();
    // The frame before gave 1/60 s, too short for a step. With 0.02 s more the total is about
    // 0.037 s: enough for one step of 0.02 s but not two.
    E().Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(gCalls, (std::vector<std::string>{"1 events", "2 fixed", "3 update", "4 routine", "5 advance",
                                                "5 tween", "5 camera rig", "6 after", "7 render",
                                                "8 end of frame", "9 destroyed", "9 end frame"}));
}

TEST_F(LifecycleTest, FixedStepsRunAtFiftyHertzOfScaledTime) {
    auto& svc = E().AddService(std::make_unique<StepService>());
    (void)svc;
    gCalls.clear();
    // Sixty frames make one second, which holds 50 steps of 0.02 s. The frames are shorter than a
    // step, so some of them pass without one.
    for (int i = 0; i < 60; ++i) E().Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "2 fixed"), 50);
    gCalls.clear();
    Time::SetTimeScale(0.5f);
    // The same second at half speed is 0.5 s of scaled time, hence 25 steps.
    for (int i = 0; i < 60; ++i) E().Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "2 fixed"), 25);
}

}  // namespace
