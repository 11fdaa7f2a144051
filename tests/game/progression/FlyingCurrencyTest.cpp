// Money gains shown as coins that fly to the money counter and pay their share as they land.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/content/Screens.h"
#include "game/core/DataManager.h"
#include "game/progression/UIFlyingCurrency.h"
#include "support/EngineFixture.h"

namespace {

using game::DataManager;

// Flies coins across a 1920 x 1080 canvas and records what reaches the money counter and when. The
// layer's child 0 is the inactive coin that serves as the pattern, and the coins in flight are the
// children after it. A listener on the currency event turns each new total into a payment by
// subtracting the one before, so a coin worth 0 is recorded too. The starting 100 is set before
// the listener subscribes and matches last, which keeps the setup out of the record.
class FlyingCurrencyTest : public testing_support::EngineTest {
public:
    FlyingCurrencyTest() {
        E().AddService(std::make_unique<engine::InputSystem>()).SetScreenSize(1920, 1080);
        engine::ui::UiSystem::Ensure(E());
        game::RegisterScreenTemplates(E());
        E().Scenes().Register("Coins", [](engine::Scene&) {});
        E().LoadSceneNow("Coins");
        engine::SceneObject& canvas = E().CreateObject("Canvas");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        layer = &E().CreateObject("Flying Currency", &canvas);
        layer->AddComponent<engine::ui::RectTransform>().Stretch();
        flying = &layer->AddComponent<game::UIFlyingCurrency>();
        engine::SceneObject* coin = engine::Instantiate(game::kFlyingCoinTemplate, layer);
        coin->SetActive(false);
        // Anchored to the top right corner, which puts the coins' destination at (1920 - 400, 1080
        // - 60) = (1520, 1020).
        coin->Get<engine::ui::RectTransform>()->Place({1, 1}, {-400, -60}, {60, 60});
        flying->flyingCurrency = coin;
        DataManager::SetCurrency(100);
        Frames(1);
        listener = DataManager::OnCurrencyUpdated.Subscribe([this](float v) {
            payments.push_back(v - last);
            times.push_back(engine::Time::GameTime() - start);
            last = v;
        });
    }
    // The event is static and outlives the test, while the listener holds this; left subscribed,
    // it would write into a destroyed fixture.
    ~FlyingCurrencyTest() override { DataManager::OnCurrencyUpdated.Unsubscribe(listener); }

    int CoinsInFlight() const { return static_cast<int>(layer->ChildCount()) - 1; }

    engine::SceneObject* layer = nullptr;
    game::UIFlyingCurrency* flying = nullptr;
    engine::ListenerId listener = 0;
    std::vector<float> payments;
    std::vector<double> times;
    float last = 100;
    double start = 0;
};

TEST_F(FlyingCurrencyTest, CoinSplitsAndPaysEachCoinAsItLands) {
    struct Case {
        int increase, maxCount;
        std::vector<float> coins;  // what each coin pays, in order
    };
    // 12 in 5 is five coins of 12 / 5 = 2 and a sixth with the remaining 2; 10 in 5 leaves 0 for
    // the sixth, which flies all the same. 5 in 10 gives a share of 0 ten times, and the last coin
    // carries the whole 5.
    const Case cases[] = {
        {12, 5, {2, 2, 2, 2, 2, 2}},
        {10, 5, {2, 2, 2, 2, 2, 0}},
        {3, 5, {1, 1, 1}},
        {5, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {0, 5, {}},
        {-2, 5, {}},
    };
    for (const Case& c : cases) {
        payments.clear();
        times.clear();
        start = engine::Time::GameTime();
        flying->CurrencyCollected(c.increase, c.maxCount);
        // With six coins the last leaves at 0.5 s and pays at 1.52 s, inside a run of 1.8 s.
        RunFor(c.coins.size() * 0.1 + 1.2);
        EXPECT_EQ(payments, c.coins) << c.increase << " in " << c.maxCount;
        ASSERT_EQ(times.size(), c.coins.size());
        // Coin i leaves at i x 0.1 s and pays 1.02 s later (to within a frame).
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], i * 0.1 + 1.02, 1.0 / 60 + 1e-6) << i;
        EXPECT_EQ(CoinsInFlight(), 0);
    }
    EXPECT_FLOAT_EQ(DataManager::Currency(), 100 + 12 + 10 + 3 + 5);
}

TEST_F(FlyingCurrencyTest, CoinsFlyFromAroundTheStartToTheCounterAndGrowThenShrink) {
    const engine::Vec3 destination = flying->flyingCurrency->GetTransform().Position();
    EXPECT_NEAR(destination.x, 1920 - 400, 0.01f);
    EXPECT_NEAR(destination.y, 1080 - 60, 0.01f);
    flying->FlyCurrency({300, 200, 0}, 7);
    ASSERT_EQ(CoinsInFlight(), 1);
    // This reference is good only until the coin lands and is removed, so the check after the
    // payment reads payments alone.
    engine::SceneObject& coin = layer->Child(1);
    EXPECT_TRUE(coin.IsActive());
    const engine::Vec3 from = coin.GetTransform().Position();
    EXPECT_NEAR(glm::length(from - engine::Vec3(300, 200, 0)), 1920 * 0.15f, 0.5f);
    EXPECT_EQ(coin.GetTransform().LocalScale(), engine::Vec3(0));
    RunFor(0.2);
    EXPECT_NEAR(coin.GetTransform().LocalScale().x, 1.25f, 0.03f);
    EXPECT_NEAR(glm::length(coin.GetTransform().Position() - from), 0, 0.01f);  // the path waits 0.3 s
    RunFor(0.8);
    EXPECT_NEAR(glm::length(coin.GetTransform().Position() - destination), 0, 0.5f);
    EXPECT_LT(coin.GetTransform().LocalScale().x, 0.3f);
    EXPECT_TRUE(payments.empty());
    RunFor(0.05);
    EXPECT_EQ(payments, (std::vector<float>{7}));
}

TEST_F(FlyingCurrencyTest, ACoinRemovedOnTheWayPaysNothingAndABadCountLosesNothing) {
    flying->FlyCurrency({300, 200, 0}, 9);
    RunFor(0.5);
    // The coin goes at 0.5 s, before its payment would be due at 1.02 s, and the next run passes
    // that moment.
    engine::DestroyNow(&layer->Child(1));
    RunFor(1.0);
    EXPECT_TRUE(payments.empty());

    engine::LogCapture log;
    // A count of 0 cannot split the gain, so the whole 12 arrives as one payment.
    flying->CurrencyCollected(12, 0);
    RunFor(1.2);
    EXPECT_TRUE(log.Contains("positive coin count"));
    EXPECT_EQ(payments, (std::vector<float>{12}));
}

}  // namespace
