// The single-instance accessor and the game state machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/LevelManager.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ObjectPoolingManager.h"
#include "support/EngineFixture.h"

namespace game {

// Counts Init in two ways, for the whole type and for the single object, so a test can tell
// whether Init ran again and on which instance.
class CountingSingleton : public MonoSingleton<CountingSingleton> {
public:
    static inline int initCalls = 0;
    int initsOnThis = 0;
    void Init() override {
        ++initCalls;
        ++initsOnThis;
    }
};

// An empty component that gives the manager something to switch on.
class ToggledBehaviour : public engine::Component {};

}  // namespace game

namespace {

using game::CountingSingleton;
using game::GameManager;
using game::GameState;

class MonoSingletonTest : public testing_support::EngineTest {
protected:
    // These members are static and survive from one test to the next, so each test has to start by
    // clearing them. The flag exists once per singleton type, hence the two assignments.
    MonoSingletonTest() {
        CountingSingleton::initCalls = 0;
        CountingSingleton::isTemporaryInstance = false;
        GameManager::isTemporaryInstance = false;
    }
};

TEST_F(MonoSingletonTest, AccessorFindsTheInstanceInTheScene) {
    auto& object = E().CreateObject("Manager");
    auto& component = object.AddComponent<CountingSingleton>();
    EXPECT_EQ(CountingSingleton::Instance(), &component);
    EXPECT_FALSE(CountingSingleton::isTemporaryInstance);
    EXPECT_EQ(CountingSingleton::initCalls, 1);
}

TEST_F(MonoSingletonTest, MissingGameManagerIsCreatedAsATemporaryInstanceWithOneWarning) {
    engine::LogCapture log;
    // The first call creates the object, and the second must return it without creating or warning
    // again, which is why the message is counted and not merely looked for.
    GameManager* first = GameManager::Instance();
    GameManager* second = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(GameManager::isTemporaryInstance);
    EXPECT_EQ(first->Owner().Name(), "Temp Instance of GameManager");
    EXPECT_EQ(log.Count("No instance of GameManager, a temporary one is created."), 1);
}

TEST_F(MonoSingletonTest, SecondInstanceDestroysItselfAndItsInitDoesNotRun) {
    engine::LogCapture log;
    auto& first = E().CreateObject("First").AddComponent<CountingSingleton>();
    auto& secondObject = E().CreateObject("Second");
    // The Ref can still be asked about the object after it is destroyed. The plain reference
    // secondObject must not be used once AddComponent has returned, and neither may that call's
    // result, so it is dropped.
    engine::Ref<engine::SceneObject> secondRef(&secondObject);
    secondObject.AddComponent<CountingSingleton>();

    EXPECT_FALSE(secondRef.IsValid()) << "the duplicate's object is destroyed at once";
    // A count of 2 would mean that the duplicate ran its Init before it gave way.
    EXPECT_EQ(CountingSingleton::initCalls, 1);
    EXPECT_EQ(first.initsOnThis, 1);
    EXPECT_EQ(CountingSingleton::Instance(), &first);
    EXPECT_EQ(log.Count("Another instance of CountingSingleton is already exist! Destroying self..."), 1);
}

TEST_F(MonoSingletonTest, FindsAnInstanceOfASceneThatIsStillWakingUp) {
    // Roots of an assembling scene are switched on but not yet created; the accessor must not make a
    // temporary instance beside them.
    CountingSingleton* seen = nullptr;
    E().Scenes().Register("Two Roots", [&](engine::Scene& scene) {
        struct Asker : engine::Component {
            CountingSingleton** out = nullptr;
            void OnCreate() override { *out = CountingSingleton::Instance(); }
        };
        // The field is set after AddComponent returns. This works because OnCreate runs only when
        // the factory has finished; if it ran at once, Asker would write through a null pointer.
        scene.CreateObject("Asker").AddComponent<Asker>().out = &seen;
        scene.CreateObject("Later").AddComponent<CountingSingleton>();
    });
    E().LoadSceneNow("Two Roots");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Owner().Name(), "Later");
    EXPECT_FALSE(CountingSingleton::isTemporaryInstance);
}

TEST_F(MonoSingletonTest, QuittingClearsTheStoredInstance) {
    E().CreateObject("Manager").AddComponent<CountingSingleton>();
    // ExistingInstance only looks. Instance would create a temporary object when none is left, and
    // the check after quitting could never see null.
    ASSERT_NE(CountingSingleton::ExistingInstance(), nullptr);
    E().NotifyAppQuit();
    EXPECT_EQ(CountingSingleton::ExistingInstance(), nullptr);
}

TEST_F(MonoSingletonTest, DestroyedInstanceCountsAsAbsent) {
    auto& object = E().CreateObject("Manager");
    object.AddComponent<CountingSingleton>();
    E().DestroyNow(&object);
    engine::LogCapture log;
    CountingSingleton* replacement = CountingSingleton::Instance();
    ASSERT_NE(replacement, nullptr);
    // The flag proves that a new object was made: handing back the destroyed one would have left
    // it false.
    EXPECT_TRUE(CountingSingleton::isTemporaryInstance);
}

// A game manager with its sub-managers below it, switched on only once it is complete.
class GameManagerTest : public testing_support::EngineTest {
protected:
    GameManagerTest() { GameManager::isTemporaryInstance = false; }

    // Tests fill in lists and subscribe to events between Build and Wake, so what they set is in
    // place when Init runs.
    GameManager& Build(bool isMobile = false) {
        auto& root = E().CreateObject("Game Manager");
        // Has to come before AddComponent. On an active object the manager would initialise at
        // once, before isMobile is set and the children exist.
        root.SetActive(false);
        auto& manager = root.AddComponent<GameManager>();
        manager.isMobile = isMobile;
        E().CreateObject("Object Pooling Manager", &root).AddComponent<game::ObjectPoolingManager>();
        E().CreateObject("Level Manager", &root).AddComponent<game::LevelManager>();
        _root = &root;
        return manager;
    }
    void Wake() { _root->SetActive(true); }

    // The root built last. Tests that build in a loop destroy it at the end of each pass.
    engine::SceneObject* _root = nullptr;
};

TEST_F(GameManagerTest, InitSetsLoadingAndTheApplicationSettings) {
    GameManager& manager = Build();
    int raised = 0;
    // Subscribed before Wake, so the change to Loading made during Init is heard and counted.
    manager.OnGameStateChanged.Subscribe([&] { ++raised; });
    engine::LogCapture log;
    Wake();
    EXPECT_EQ(manager.GameState(), GameState::Loading);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(engine::Application::NeverSleep());
    EXPECT_FALSE(log.Contains("Game State is : Loading"))
        << "the Loading assignment comes before the log listener";
    ASSERT_TRUE(manager.objectPoolingManager);
    // The pool's parent is the object of the child manager itself, so it is set only if that child
    // has been initialised too.
    EXPECT_EQ(game::ObjectPoolingManager::PoolParent(), &manager.objectPoolingManager->Owner());
}

TEST_F(GameManagerTest, FirstFrameGoesReadyThenGameplayWhenReadyIsSkipped) {
    ASSERT_TRUE(game::GameSettingsData::Instance().skipReadyState);
    GameManager& manager = Build();
    Wake();
    std::vector<GameState> seen;
    // Subscribing after Wake leaves Loading out of the list. The state is read while the event is
    // raised, so Ready is recorded although Gameplay follows within the same frame.
    manager.OnGameStateChanged.Subscribe([&] { seen.push_back(manager.GameState()); });
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Ready, GameState::Gameplay}));
    ASSERT_TRUE(manager.levelManager);
    const int ready = log.Count("Game State is : Ready");
    const int gameplay = log.Count("Game State is : Gameplay");
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(gameplay, 1);
    // No levels are set up here. That is reported but does not keep the manager from reaching
    // Gameplay.
    EXPECT_TRUE(log.Contains("Levels Missing !"));
}

TEST_F(GameManagerTest, StaysReadyUntilThePlayButtonWhenReadyIsNotSkipped) {
    // Has to be changed before the first frame, because that is where the manager moves on from
    // Ready or stays in it.
    game::GameSettingsData::Instance().skipReadyState = false;
    GameManager& manager = Build();
    Wake();
    // The second frame shows that Ready lasts and is not merely passed through.
    Frames(2);
    EXPECT_EQ(manager.GameState(), GameState::Ready);
    manager.LevelStart();
    EXPECT_EQ(manager.GameState(), GameState::Gameplay);
}

TEST_F(GameManagerTest, StateChangesOutsideTheirStateAreRefused) {
    GameManager& manager = Build();
    Wake();
    // A refused call shows in two ways: the state stays as it was, and one line names the state
    // that was required.
    engine::LogCapture log;
    manager.LevelFinish(true);  // still Loading
    EXPECT_EQ(manager.GameState(), GameState::Loading);
    EXPECT_EQ(log.Count("Game State is not Gameplay"), 1);
    // One frame takes the manager through Ready to Gameplay, which now makes LevelStart the call
    // that comes at the wrong time.
    Frames(1);
    ASSERT_EQ(manager.GameState(), GameState::Gameplay);
    manager.LevelStart();
    EXPECT_EQ(log.Count("Game State is not Ready"), 1);
    EXPECT_EQ(manager.GameState(), GameState::Gameplay);
}

TEST_F(GameManagerTest, OnlyASuccessfulFinishRaisesTheLevelIndex) {
    struct Case {
        bool success;
        GameState state;
        int index;
    };
    for (const Case c : {Case{false, GameState::Fail, 3}, Case{true, GameState::Complete, 4}}) {
        // The index is written anew in each pass, so both start from 3: a failure leaves 3, a
        // success gives 3 + 1 = 4.
        engine::Prefs(E()).SetInt(game::DataManager::PlayerPrefKeys::CurrentLevelIndexKey, 3);
        GameManager& manager = Build();
        Wake();
        Frames(1);
        manager.LevelFinish(c.success);
        EXPECT_EQ(manager.GameState(), c.state);
        EXPECT_EQ(game::DataManager::CurrentLevelIndex(), c.index);
        // The manager has to go before the next pass, since a second one beside it would destroy
        // itself as a duplicate.
        E().DestroyNow(_root);
    }
}

TEST_F(GameManagerTest, DesktopBehavioursAreSwitchedOnOnlyForTheDesktopScheme) {
    for (const bool isMobile : {false, true}) {
        auto& holder = E().CreateObject("Desktop Input");
        auto& behaviour = holder.AddComponent<game::ToggledBehaviour>();
        // Starting switched off means the desktop pass proves that the manager enabled the
        // behaviour, and the mobile pass that it left it alone.
        behaviour.SetEnabled(false);
        GameManager& manager = Build(isMobile);
        // No frame runs before the check, so the switch has to happen during Wake and the list
        // must be filled before that.
        manager.desktopBehaviours.emplace_back(&behaviour);
        Wake();
        EXPECT_EQ(behaviour.IsEnabled(), !isMobile) << "isMobile " << isMobile;
        // The manager goes first, while the behaviour in its list still exists.
        E().DestroyNow(_root);
        E().DestroyNow(&holder);
    }
}

}  // namespace
