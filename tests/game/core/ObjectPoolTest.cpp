// The object pool: take, return, reuse, and the limits of the store.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/IPoolable.h"
#include "game/core/ObjectPoolingManager.h"
#include "support/EngineFixture.h"

namespace game {

// Test component that records what the pool does to it. The static counters span all coins, so a
// test can tell a reused object from a new one, while takes and returns belong to one instance and
// show how often that instance went round.
class PooledCoin : public engine::Component, public IPoolable {
public:
    static inline int created = 0;
    static inline int discarded = 0;
    ObjectPool* pool = nullptr;
    int takes = 0;
    int returns = 0;

    void OnCreate() override { ++created; }
    engine::SceneObject& PoolSceneObject() override { return Owner(); }
    // The active flag is checked inside the callback itself, because a check made after GetItem
    // returned could not tell whether the object was switched on before or after this call.
    // Keeping the pool's address lets a test compare it with the entry's own pool.
    void OnTakeFromPool(ObjectPool& from) override {
        EXPECT_TRUE(Owner().IsActiveSelf()) << "switched on before the callback";
        pool = &from;
        ++takes;
    }
    void OnReturnToPool() override {
        EXPECT_FALSE(Owner().IsActiveSelf()) << "switched off before the callback";
        ++returns;
    }
    // The component asks for its own object to be destroyed, so the pool only has to call this
    // hook for an object it will not keep.
    void OnDestroyPoolObject() override {
        ++discarded;
        engine::Destroy(&Owner());
    }
};

// Same shape, another type: a pool is chosen by the exact type asked for.
class PooledNote : public PooledCoin {};

}  // namespace game

namespace {

using game::ObjectPoolingManager;
using game::PooledCoin;

class ObjectPoolTest : public testing_support::EngineTest {
protected:
    // The counters are static and outlive a single test, so they are set back to zero here;
    // otherwise counts from an earlier test would leak into the next. The three templates cover a
    // matching component, a derived one and none at all.
    ObjectPoolTest() {
        PooledCoin::created = 0;
        PooledCoin::discarded = 0;
        E().GetTemplates().Register("Coin",
                                    [](engine::SceneObject& root) { root.AddComponent<PooledCoin>(); });
        E().GetTemplates().Register("Note",
                                    [](engine::SceneObject& root) { root.AddComponent<game::PooledNote>(); });
        E().GetTemplates().Register("Rock", [](engine::SceneObject&) {});
        auto& object = E().CreateObject("Pool");
        _manager = &object.AddComponent<ObjectPoolingManager>();
    }
    // The returned reference points into poolObjects. Finish with it before calling AddEntry
    // again, since growing the list may move its elements.
    ObjectPoolingManager::PoolObject& AddEntry(const char* templateName, int maxSize = 100) {
        ObjectPoolingManager::PoolObject entry;
        entry.poolObject = templateName;
        entry.maxPoolSize = maxSize;
        _manager->poolObjects.push_back(std::move(entry));
        return _manager->poolObjects.back();
    }
    ObjectPoolingManager* _manager = nullptr;
};

TEST_F(ObjectPoolTest, InitializeMakesTheManagerTheParentOfPooledObjects) {
    EXPECT_EQ(_manager->Initialize(), _manager);
    AddEntry("Coin");
    PooledCoin* coin = _manager->GetItem<PooledCoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Owner().Parent(), &_manager->Owner());
}

TEST_F(ObjectPoolTest, ReturnedObjectIsHandedOutAgainWithoutANewOne) {
    _manager->Initialize();
    auto& entry = AddEntry("Coin");
    // Until the first GetItem both counts read -1 rather than 0, which sets an unused entry apart
    // from one whose objects are all out or all back.
    EXPECT_EQ(entry.ActiveCount(), -1);
    EXPECT_EQ(entry.InactiveCount(), -1);
    EXPECT_EQ(entry.TypeName(), "PooledCoin");

    PooledCoin* coin = _manager->GetItem<PooledCoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(PooledCoin::created, 1);
    EXPECT_EQ(entry.ActiveCount(), 1);
    EXPECT_EQ(coin->pool, &entry.Pool());

    _manager->Release<PooledCoin>(*coin);
    EXPECT_FALSE(coin->Owner().IsActiveSelf());
    EXPECT_EQ(entry.InactiveCount(), 1);
    EXPECT_EQ(entry.ActiveCount(), 0);

    // Same pointer and created still at 1: the waiting coin was reused. Its own tallies agree,
    // with two takes around one return.
    EXPECT_EQ(_manager->GetItem<PooledCoin>(), coin);
    EXPECT_EQ(PooledCoin::created, 1);
    EXPECT_EQ(coin->takes, 2);
    EXPECT_EQ(coin->returns, 1);
}

TEST_F(ObjectPoolTest, ObjectReturnedToAFullStoreIsDiscarded) {
    _manager->Initialize();
    AddEntry("Coin", 100);
    std::vector<PooledCoin*> coins;
    // All 101 coins are taken before one goes back, so none can be reused and 101 distinct objects
    // exist. The first 100 returns fill the store and the last finds it full, giving 1 discarded
    // and 100 waiting.
    for (int i = 0; i < 101; ++i) coins.push_back(_manager->GetItem<PooledCoin>());
    for (PooledCoin* coin : coins) _manager->Release<PooledCoin>(*coin);
    EXPECT_EQ(PooledCoin::discarded, 1);
    EXPECT_EQ(_manager->poolObjects[0].InactiveCount(), 100);
}

TEST_F(ObjectPoolTest, ReturningTwiceIsRefused) {
    _manager->Initialize();
    AddEntry("Coin");
    PooledCoin* coin = _manager->GetItem<PooledCoin>();
    _manager->Release<PooledCoin>(*coin);
    // Capturing starts after the valid return, so the single error counted below belongs to the
    // second one.
    engine::LogCapture log;
    _manager->Release<PooledCoin>(*coin);
    EXPECT_EQ(coin->returns, 1);
    EXPECT_EQ(_manager->poolObjects[0].InactiveCount(), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(ObjectPoolTest, TypesMustMatchExactly) {
    _manager->Initialize();
    AddEntry("Note");
    EXPECT_EQ(_manager->GetItem<PooledCoin>(), nullptr) << "a base type is another type";
    game::PooledNote* note = _manager->GetItem<game::PooledNote>();
    ASSERT_NE(note, nullptr);
    // The template argument picks the entry, not the object's real type, so the note stays
    // switched on and out of its pool.
    _manager->Release<PooledCoin>(*note);  // no entry for PooledCoin: ignored
    EXPECT_TRUE(note->Owner().IsActiveSelf());
}

TEST_F(ObjectPoolTest, TemplateWithoutAPoolableGivesNothing) {
    _manager->Initialize();
    auto& rock = AddEntry("Rock");
    // The template is registered but adds no component, so there is no type to report and the name
    // falls back to the text "Null".
    EXPECT_FALSE(rock.ObjectType().has_value());
    EXPECT_EQ(rock.TypeName(), "Null");
    game::ObjectPool pool("Rock", 10, 100);
    engine::LogCapture log;
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(log.Contains("Pool Object does not contain IPooling interface"));
    auto& missing = AddEntry("");
    EXPECT_EQ(missing.TypeName(), "Null");
}

TEST_F(ObjectPoolTest, ObjectDestroyedWhileWaitingIsNotHandedOut) {
    _manager->Initialize();
    AddEntry("Coin");
    PooledCoin* coin = _manager->GetItem<PooledCoin>();
    _manager->Release<PooledCoin>(*coin);
    // The coin pointer dangles after this, so the test relies on the created count reaching 2
    // instead of comparing addresses; a new object could even reuse the old address.
    E().DestroyNow(&coin->Owner());
    PooledCoin* fresh = _manager->GetItem<PooledCoin>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(PooledCoin::created, 2);
}

}  // namespace
