// Hierarchy, transforms, lookups, references, templates and scenes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The id tells instances apart, so a look-up's result can be compared as a plain list of numbers
// in walk order.
class Marker : public Component {
public:
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
class Other : public Component {};
// The count is static, so it is shared by all instances and carries over between tests in one run.
// Set it to zero before the step whose callbacks are to be counted.
class CreateCounter : public Component {
public:
    void OnCreate() override { ++created; }
    static inline int created = 0;
};

using SceneObjectTest = testing_support::EngineTest;

// Compares each component on its own within 1e-4, since rotations leave small rounding errors that
// an exact comparison would reject. A failure is reported at these lines and not at the caller's,
// which is why the step loop further down names its step with a trace.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneObjectTest, WorldPlacementFollowsTheParentChain) {
    SceneObject& parent = E().CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(math::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = E().CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z towards +X; scale 2 doubles the offset.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    // Setting the world position has to solve for the local one. The offset from the parent is {0,
    // 5, 0}, the yaw leaves Y alone, and dividing by the scale of 2 gives 2.5.
    child.GetTransform().SetPosition({10, 5, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});
    // The inverse undoes the parent's steps in reverse: {12, 0, 0} less the position is {2, 0, 0},
    // turning back by 90 degrees makes it {0, 0, 2}, and halving gives {0, 0, 1}.
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(SceneObjectTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    SceneObject& a = E().CreateObject("a");
    a.GetTransform().SetPosition({5, 0, 0});
    SceneObject& b = E().CreateObject("b");
    b.GetTransform().SetPosition({1, 2, 3});

    // With true the world position stays and the local one is recomputed. The parent has no
    // rotation or scale, so it is a plain difference: 1 - 5 = -4 on X.
    b.SetParent(&a, true);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3});
    ExpectNear(b.GetTransform().LocalPosition(), {-4, 2, 3});

    SceneObject& c = E().CreateObject("c");
    c.GetTransform().SetPosition({1, 2, 3});
    // With false the local values stay at {1, 2, 3} and the world position shifts by the parent's
    // 5 to X = 6. This call goes through the transform, so it also checks that the object's own
    // Parent() follows.
    c.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(c.GetTransform().Position(), {6, 2, 3});
    EXPECT_EQ(c.Parent(), &a);

    // Detaching with the world kept turns the old world position into the new local one, so
    // nothing moves although the parent's offset no longer applies.
    c.SetParent(nullptr, true);
    ExpectNear(c.GetTransform().Position(), {6, 2, 3});
    EXPECT_EQ(c.Parent(), nullptr);

    // The capture must exist before the refused call, because the test counts the error logged by
    // it.
    LogCapture log;
    a.SetParent(&b);  // b is a's child: refused
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// World values cached below a change must never be read stale, and a version must move exactly when
// the object's world placement may have: on its own change, an ancestor's, or a new parent.
TEST_F(SceneObjectTest, CachedWorldPlacementAndVersionsFollowEveryChangeAbove) {
    SceneObject& root = E().CreateObject("root");
    SceneObject& mid = E().CreateObject("mid", &root);
    SceneObject& leaf = E().CreateObject("leaf", &mid);
    SceneObject& aside = E().CreateObject("aside");
    aside.GetTransform().SetPosition({0, 10, 0});
    mid.GetTransform().SetLocalPosition({1, 0, 0});
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    Transform& t = leaf.GetTransform();
    ExpectNear(t.LocalToWorld() * Vec4(0, 0, 0, 1), {1, 0, 1});

    // One change and what must follow from it. The steps build on each other: each expected
    // position assumes that all the steps before it have run, so they can't be reordered or
    // removed singly.
    struct Step {
        const char* name;
        std::function<void()> change;
        Vec3 leafWorld;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, {1, 0, 1}, false},
        {"a sibling tree",
         [&] {
             // This tree shares no ancestor with the leaf, so the version must stay put. The new
             // height of 20 matters later, when the leaf is moved under this object.
             aside.GetTransform().SetPosition({0, 20, 0});
         },
         {1, 0, 1},
         false},
        {"the root",
         [&] {
             root.GetTransform().SetPosition({0, 5, 0});
         },
         {1, 5, 1},
         true},
        // Two changes above before anyone reads the leaf: the second must show as well.
        {"root twice",
         [&] {
             root.GetTransform().SetPosition({0, 6, 0});
             (void)leaf.GetTransform().Version();
             // The version is asked for between the two changes, and that must not hide this
             // second one. The yaw turns the leaf's local {0, 0, 1} into {1, 0, 0}; adding mid's 1
             // on X and the root's 6 on Y gives {2, 6, 0}.
             mid.GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
         },
         {2, 6, 0},
         true},
        {"the leaf itself",
         [&] {
             // Under mid's yaw the local Z of 2 becomes 2 on X, and mid's own offset of 1 makes it
             // 3.
             t.SetLocalPosition({0, 0, 2});
         },
         {3, 6, 0},
         true},
        {"a new parent keeping the world", [&] { leaf.SetParent(&aside, true); }, {3, 6, 0}, true},
        {"the new parent",
         [&] {
             // Moving under this object at height 20 kept the leaf's world height of 6, so its
             // local height became -14. Raising the parent to 30 therefore puts the leaf at 16.
             aside.GetTransform().SetPosition({0, 30, 0});
         },
         {3, 16, 0},
         true},
        {"the old parent",
         [&] {
             // The leaf has left this parent, so neither its position nor its version may react
             // any more.
             mid.GetTransform().SetLocalPosition({9, 9, 9});
         },
         {3, 16, 0},
         false},
        {"a new parent keeping the local values", [&] { leaf.SetParent(&root, false); }, {3, -8, 0}, true},
        {"a scale above",
         [&] {
             // The leaf came here with its local {3, -14, 0}, which the root's height of 6 turned
             // into {3, -8, 0}. Doubling scales only the local part: {6, -28, 0} plus 6 on Y is
             // {6, -22, 0}.
             root.GetTransform().SetLocalScale({2, 2, 2});
         },
         {6, -22, 0},
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (void)t.LocalToWorld();
        // The matrix is read just before this, so each step starts with a filled cache and a stale
        // value would show.
        const std::uint64_t before = t.Version();
        step.change();
        // Checked in both directions: a version that moves without cause fails as surely as one
        // that misses a change. It is read before the position, so it can't depend on that read to
        // notice the change.
        EXPECT_EQ(t.Version() != before, step.moves);
        // Three ways of asking for the same point have to agree, so none of them can keep using an
        // outdated value.
        ExpectNear(t.Position(), step.leafWorld);
        ExpectNear(Vec3(t.LocalToWorld() * Vec4(0, 0, 0, 1)), step.leafWorld);
        ExpectNear(t.TransformPoint({0, 0, 0}), step.leafWorld);
    }
}

TEST_F(SceneObjectTest, LookupsWalkTheHierarchyInOrderWithAndWithoutInactiveObjects) {
    SceneObject& root = E().CreateObject("root");
    SceneObject& first = E().CreateObject("first", &root);
    SceneObject& deep = E().CreateObject("deep", &first);
    SceneObject& second = E().CreateObject("second", &root);
    first.AddComponent<Marker>(1);
    deep.AddComponent<Marker>(2);
    second.AddComponent<Marker>(3);
    // Sits on the root alone, so that the upward search from the deepest object has to climb two
    // levels to find it.
    root.AddComponent<Other>();

    auto ids = [](const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->id);
        return out;
    };
    EXPECT_EQ(ids(root.FindAllInChildren<Marker>()), (std::vector<int>{1, 2, 3}));
    // Switching off this object also hides the one below it, which was never switched off itself.
    // That is why only id 3 is left.
    first.SetActive(false);
    EXPECT_EQ(ids(root.FindAllInChildren<Marker>()), (std::vector<int>{3}));
    EXPECT_EQ(ids(root.FindAllInChildren<Marker>(true)), (std::vector<int>{1, 2, 3}));
    // The single look-up returns the first match of the same walk, so skipping inactive objects
    // changes the answer from 1 to 3.
    EXPECT_EQ(root.FindInChildren<Marker>()->id, 3);
    EXPECT_EQ(root.FindInChildren<Marker>(true)->id, 1);
    EXPECT_NE(deep.FindInParents<Other>(), nullptr);
    // A child path starts below the object it is asked of, while the engine-wide path on the next
    // line begins with the root object's own name.
    EXPECT_EQ(root.FindChild("first/deep"), &deep);
    EXPECT_EQ(E().FindObject("root/second"), &second);

    EXPECT_EQ(ids(FindAll<Marker>()), (std::vector<int>{3}));
    EXPECT_EQ(ids(FindAll<Marker>(true)), (std::vector<int>{1, 2, 3}));
}

TEST_F(SceneObjectTest, FindAllCoversObjectsThatSurviveSceneLoads) {
    E().Scenes().Register("A", [](Scene& s) { s.CreateObject("in A").AddComponent<Marker>(1); });
    E().Scenes().Register("B", [](Scene& s) { s.CreateObject("in B").AddComponent<Marker>(2); });
    E().LoadSceneNow("A");
    SceneObject& keeper = E().CreateObject("keeper");
    keeper.AddComponent<Marker>(9);
    // Without this call the object would belong to scene A and go with it when B is loaded.
    KeepAcrossScenes(keeper);
    Ref<SceneObject> keeperRef(keeper);
    E().LoadSceneNow("B");
    EXPECT_TRUE(keeperRef);
    std::vector<int> ids;
    for (auto* m : FindAll<Marker>()) ids.push_back(m->id);
    // Id 1 went with scene A. The order is checked too: the active scene's objects come first,
    // then those kept across loads.
    EXPECT_EQ(ids, (std::vector<int>{2, 9}));
    EXPECT_EQ(E().ActiveScene().Name(), "B");
}

TEST_F(SceneObjectTest, TagsAndNamedLayers) {
    Layers::Define(8, "Interactable");
    SceneObject& o = E().CreateObject("o");
    o.SetTag("Player");
    o.SetLayer(Layers::NameToLayer("Interactable"));
    EXPECT_TRUE(o.CompareTag("Player"));
    EXPECT_EQ(o.Layer(), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Interactable");
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // Each name sets the bit of its layer number, here bit 0 for the default layer and bit 8,
    // which makes 257.
    EXPECT_EQ(Layers::GetMask({"Default", "Interactable"}), (1u << 0) | (1u << 8));
    // Layer names outlive the test's engine, so they are put back for the tests that follow. The
    // checks above don't end the test when they fail, so this line is still reached.
    Layers::Reset();
}

TEST_F(SceneObjectTest, RefReadsNullOnceItsTargetIsDestroyed) {
    SceneObject& o = E().CreateObject("o");
    auto& m = o.AddComponent<Marker>();
    auto& other = o.AddComponent<Other>();
    Ref<SceneObject> obj(o);
    Ref<Marker> marker(m);
    // Made from the derived reference, to show that one held through the base type goes null along
    // with it.
    Ref<Component> asBase(marker);
    Ref<Other> otherRef(other);
    // Takes effect at once and removes only the component; its owner and the owner's reference
    // stay valid.
    E().DestroyNow(&m);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(obj);
    EXPECT_EQ(o.Get<Marker>(), nullptr);
    // This form is given a frame to take effect. It names the object alone, yet the reference to
    // its remaining component must go null as well.
    E().Destroy(&o);
    Frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(obj.Get(), nullptr);
}

TEST_F(SceneObjectTest, TemplatesBuildWholeTreesBeforeTheirCallbacks) {
    CreateCounter::created = 0;
    // Starts at -1 so that a callback that never ran can be told from one that saw no children.
    int childrenSeenAtCreate = -1;
    struct Check : Component {
        int* seen;
        explicit Check(int* s) : seen(s) {}
        void OnCreate() override { *seen = static_cast<int>(Owner().ChildCount()); }
    };
    E().GetTemplates().Register("Crate", [&](SceneObject& root) {
        // Added before the children on purpose: if callbacks ran as components are added, this one
        // would see 0 children instead of 3.
        root.AddComponent<Check>(&childrenSeenAtCreate);
        for (int i = 0; i < 3; ++i) CreateObject("item", &root).AddComponent<CreateCounter>();
    });
    SceneObject& shelf = E().CreateObject("shelf");
    shelf.GetTransform().SetPosition({0, 1, 0});
    // The position is a world one even though a parent is given. Taken as local to the shelf at
    // height 1, it would end up at height 2.
    SceneObject* crate = Instantiate("Crate", &shelf, Vec3{2, 1, 0});
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(childrenSeenAtCreate, 3);
    EXPECT_EQ(CreateCounter::created, 3);
    EXPECT_EQ(crate->Parent(), &shelf);
    ExpectNear(crate->GetTransform().Position(), {2, 1, 0});
    EXPECT_EQ(crate->TemplateName(), "Crate");

    SceneObject* copy = Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ChildCount(), 3u);

    // Inspection builds once, inactive, and runs no callbacks.
    CreateCounter::created = 0;
    SceneObject* a = E().InspectTemplate("Crate");
    // Asking twice must return the same object, which shows that the first build is kept and
    // reused.
    SceneObject* b = E().InspectTemplate("Crate");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->FindAllInChildren<CreateCounter>(true).size(), 3u);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(CreateCounter::created, 0);
    // Six are the three items of the crate plus the three of its copy. The three in the inspected
    // tree would make it nine.
    EXPECT_TRUE(FindAll<CreateCounter>(true).size() == 6u) << "inspection copies are not in the scene";

    LogCapture log;
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Unknown template: Missing"));
}

TEST_F(SceneObjectTest, AsyncLoadPreparesHoldsActivationAndReportsProgress) {
    LogCapture log;
    int prepared = 0;
    int assembled = 0;
    E().Scenes().Register("Boot", [](Scene& s) { s.CreateObject("boot"); });
    E().Scenes().Register("Game",
                          SceneDefinition{[&](ScenePreparation& prep) {
                                              // Of the three jobs one succeeds and two throw. A
                                              // failing job must neither stop the others nor keep
                                              // the scene from being assembled.
                                              prep.Run([&] { ++prepared; });
                                              prep.Run([] { throw std::runtime_error("bad record"); });
                                              prep.Run([] { throw 42; });
                                          },
                                          [&](Scene& s) {
                                              ++assembled;
                                              EXPECT_EQ(prepared, 1) << "prepared before assembly";
                                              s.CreateObject("game");
                                          }});
    E().LoadSceneNow("Boot");
    std::shared_ptr<AsyncSceneLoad> load = E().LoadSceneAsync("Game");
    // Has to come before the first frame, or the new scene could be activated before the test
    // looks at the waiting state.
    load->SetAllowActivation(false);
    EXPECT_TRUE(log.Contains("Scene preparation failed: bad record"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2) << "what is not a standard exception is logged too";
    // 0.9 means that preparation is finished and activation is still to come; 1.0 is reported once
    // the scene is active.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f) << "a failed job counts as done, so the bar never waits on it";
    Frames(3);
    EXPECT_EQ(assembled, 0) << "activation is held";
    EXPECT_EQ(E().ActiveScene().Name(), "Boot");
    load->SetAllowActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(assembled, 1);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(E().ActiveScene().Name(), "Game");
    EXPECT_NE(E().FindObject("game"), nullptr);
    EXPECT_EQ(E().FindObject("boot"), nullptr);

    // A newer load replaces the pending one; whoever still holds the old one holds a live object.
    std::shared_ptr<AsyncSceneLoad> first = E().LoadSceneAsync("Boot");
    first->SetAllowActivation(false);
    std::shared_ptr<AsyncSceneLoad> second = E().LoadSceneAsync("Boot");
    // Allowing the replaced load afterwards must not revive it: the second one completes and the
    // first never reports done.
    first->SetAllowActivation(true);
    Frames(1);
    EXPECT_FALSE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(E().ActiveScene().Name(), "Boot");
}

TEST_F(SceneObjectTest, ReloadRebuildsTheActiveScene) {
    int builds = 0;
    E().Scenes().Register("Level", [&](Scene& s) {
        ++builds;
        s.CreateObject("thing");
    });
    E().LoadSceneNow("Level");
    // The reference watches the object of the first build, since looking it up by name after the
    // reload would find its successor.
    Ref<SceneObject> first(E().FindObject("thing"));
    E().LoadScene(E().ActiveScene().BuildIndex());
    EXPECT_TRUE(first) << "a load asked for during a frame happens at its end";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(E().FindObject("thing"), nullptr);
}

}  // namespace

namespace {

// Records whether the object made last in the scene can already be found when the callback runs.
// It is true only if the callback waited for the whole assembly.
class SeesScene : public engine::Component {
public:
    void OnCreate() override { seen = engine::Engine::Current().FindObject("last") != nullptr; }
    bool seen = false;
};

TEST_F(SceneObjectTest, ObjectsMadeDuringSceneAssemblyWakeUpOnlyOnceTheSceneIsComplete) {
    E().GetTemplates().Register("Early", [](SceneObject& root) { root.AddComponent<SeesScene>(); });
    E().Scenes().Register("S", [](Scene& s) {
        // Goes through a template, while the next line adds the component directly, so both ways
        // of making an object are held to the same rule.
        Instantiate("Early");
        s.CreateObject("first").AddComponent<SeesScene>();
        s.CreateObject("last");
    });
    E().LoadSceneNow("S");
    auto all = FindAll<SeesScene>();
    // Must stop the test on a mismatch, because the loop below would pass without checking
    // anything if the list were empty.
    ASSERT_EQ(all.size(), 2u);
    for (auto* c : all) EXPECT_TRUE(c->seen) << c->Name();
}

}  // namespace
