// The level-up rule and the header that shows money, energy and the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/progression/LevelExpManager.h"
#include "game/progression/UIOverlay.h"
#include "support/EngineFixture.h"

namespace {

using game::DataManager;
using game::LevelExpManager;

// Tests the level-up rule and the header through DataManager, the static state that both work on.
// Setting the experience raises an event; the manager answers it by taking the level's target off
// and raising the index for as long as the target is met, and each new value raises the event
// again. The header listens to DataManager too and draws money, energy and the level. Since the
// state is shared, a test that depends on the index or the experience sets it first.
class LevelExpTest : public testing_support::EngineTest {
public:
    LevelExpTest() {
        E().Scenes().Register("Progress", [](engine::Scene&) {});
        E().LoadSceneNow("Progress");
        levels = &E().CreateObject("Level Exp Manager").AddComponent<LevelExpManager>();
        levels->expTargets = {35, 90, 145, 150};
        levels->expTargetIncreaseValuePerLevel = 5;
    }
    // The header's three parts, as the screens build them.
    game::UIOverlay& MakeOverlay() {
        engine::SceneObject& o = E().CreateObject("Header");
        // The object stays inactive while its parts are assigned, so the overlay is switched on
        // only when its pointers are set.
        o.SetActive(false);
        auto& overlay = o.AddComponent<game::UIOverlay>();
        auto text = [&](const char* name) {
            return &E().CreateObject(name, &o).AddComponent<engine::ui::Text>();
        };
        overlay.currencyText = text("Currency Text");
        overlay.energyCurrencyText = text("Energy Currency Text");
        overlay.levelText = text("Level Text");
        overlay.levelExpBarImage = &E().CreateObject("Level Exp Bar", &o).AddComponent<engine::ui::Image>();
        overlay.noInternetPopUp = &E().CreateObject("No Internet Pop Up", &o);
        overlay.noInternetPopUp->SetActive(false);
        o.SetActive(true);
        return overlay;
    }
    LevelExpManager* levels = nullptr;
};

TEST_F(LevelExpTest, TargetsKeepTheAuthoredListAndAddOneStepPerLevelPastIt) {
    struct Case {
        std::vector<float> targets;
        float step;
        std::vector<float> byIndex;  // targets of indices 0, 1, 2...
    };
    // Past the end of the list, each further index adds one step to the last target. With {40, 90,
    // 160} and a step of 200, index 4 is two past the end: 160 + 2 x 200 = 560.
    const Case cases[] = {
        {{35, 90, 145, 150}, 5, {35, 90, 145, 150, 155, 160}},
        {{50}, 5, {50, 55, 60}},
        {{40, 90, 160}, 200, {40, 90, 160, 360, 560}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.byIndex.size(); ++i)
            EXPECT_EQ(LevelExpManager::TargetFor(c.targets, c.step, static_cast<int>(i)), c.byIndex[i]) << i;
    DataManager::SetCurrentLevelIndex(4);
    EXPECT_EQ(levels->GetTargetExpValue(), 155);  // read afresh from the saved index
    DataManager::SetCurrentLevelIndex(0);
    EXPECT_EQ(levels->GetTargetExpValue(), 35);
}

TEST_F(LevelExpTest, LevelUpExamples) {
    struct Case {
        const char* name;
        int index;
        float startExp;
        float gain;
        int wantIndex;
        float wantExp;
        // The values the event carried. Raised inside the raise that started them, listeners after the
        // manager see the later ones first; the set is what matters.
        std::vector<float> events;
    };
    // 300 at index 1 gives up 90 and leaves 210, gives up 145 at index 2 and leaves 65, which is
    // short of the 150 at index 3. Meeting the target exactly is enough: 100 + 45 at index 2
    // levels up and leaves 0.
    const Case cases[] = {
        {"40 at index 0", 0, 0, 40, 1, 5, {40, 5}},
        {"200 at index 1: one level-up", 1, 0, 200, 2, 110, {200, 110}},
        {"300 at index 1: two", 1, 0, 300, 3, 65, {300, 210, 65}},
        {"exactly the target", 2, 100, 45, 3, 0, {145, 0}},
        {"short of it", 3, 10, 100, 3, 110, {110}},
    };
    for (const Case& c : cases) {
        // The index has to come first, because setting the experience runs the level-up rule at
        // once. A start of 100 meant for index 2 would level up if it were checked against index
        // 0's target of 35.
        DataManager::SetCurrentLevelIndex(c.index);
        DataManager::SetCurrentLevelExp(c.startExp);
        std::vector<float> events;
        // Subscribed after the starting value is set, so only the events of the gain are
        // collected. It must be unsubscribed within the same pass, as the lambda refers to a
        // vector that lives for one pass.
        const auto id =
            DataManager::OnCurrentLevelExpUpdated.Subscribe([&](float v) { events.push_back(v); });
        DataManager::SetCurrentLevelExp(DataManager::CurrentLevelExp() + c.gain);
        DataManager::OnCurrentLevelExpUpdated.Unsubscribe(id);
        EXPECT_EQ(DataManager::CurrentLevelIndex(), c.wantIndex) << c.name;
        EXPECT_FLOAT_EQ(DataManager::CurrentLevelExp(), c.wantExp) << c.name;
        std::sort(events.begin(), events.end());
        std::vector<float> want = c.events;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(events, want) << c.name;
    }
}

TEST_F(LevelExpTest, HeaderShowsTheStateAfterALevelUp) {
    DataManager::SetCurrentLevelIndex(0);
    DataManager::SetCurrentLevelExp(0);
    game::UIOverlay& overlay = MakeOverlay();
    Frames(1);
    DataManager::SetCurrentLevelExp(40);
    // A listener behind the manager gets the value 5 before the value 40. A bar drawn from the
    // value it is handed could end at 40 / 90; reading the current experience and target gives 5 /
    // 90.
    EXPECT_FLOAT_EQ(overlay.levelExpBarImage->fillAmount, 5.0f / 90.0f);
    EXPECT_EQ(overlay.levelText->text, "2");
}

TEST_F(LevelExpTest, BrokenTargetsNeverLevelUpAndAHugeGainNeverRecursesDeep) {
    engine::LogCapture log;
    levels->expTargets.clear();
    DataManager::SetCurrentLevelIndex(0);
    DataManager::SetCurrentLevelExp(1e9f);
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 0);
    EXPECT_TRUE(log.Contains("no experience targets"));

    levels->expTargets = {0};  // a target of 0 would level up for ever
    levels->expTargetIncreaseValuePerLevel = 0;
    DataManager::SetCurrentLevelExp(5);
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 0);
    EXPECT_TRUE(log.Contains("is not above 0"));

    levels->expTargets = {10};
    // The step is still 0, so each level costs 10 and 20000 / 10 = 2000 levels leave nothing over.
    // Whole numbers of this size are exact in a float, so the subtractions gather no error.
    DataManager::SetCurrentLevelExp(20000);  // two thousand level-ups in one go
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 2000);
    EXPECT_FLOAT_EQ(DataManager::CurrentLevelExp(), 0);

    // The manager's listener goes with it. 500 is far above the target of 10, so an index that
    // stays at 2000 shows that nothing reacts.
    engine::DestroyNow(&levels->Owner());
    DataManager::SetCurrentLevelExp(500);  // nobody listens any more
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 2000);
}

TEST_F(LevelExpTest, HeaderFollowsMoneyAndEnergyWhileShownAndRedrawsTheLevelWhenShownAgain) {
    DataManager::SetCurrency(15999);
    DataManager::SetEnergyCurrency(999);
    game::UIOverlay& overlay = MakeOverlay();
    Frames(1);
    // Shortened amounts are cut, not rounded: 15999 shows 15.9K where rounding would give 16.0K.
    // The energy text follows the same rule without the dollar sign.
    EXPECT_EQ(overlay.currencyText->text, "$15.9K");
    EXPECT_EQ(overlay.energyCurrencyText->text, "999");
    DataManager::SetCurrency(7);
    DataManager::SetEnergyCurrency(45678);
    EXPECT_EQ(overlay.currencyText->text, "$7.00");
    EXPECT_EQ(overlay.energyCurrencyText->text, "45.6K");

    overlay.Owner().SetActive(false);
    DataManager::SetCurrency(2500000);
    // The target at index 2 is 145, so the 29 set next causes no level-up and the bar can be
    // checked as 29 / 145.
    DataManager::SetCurrentLevelIndex(2);
    DataManager::SetCurrentLevelExp(29);
    EXPECT_EQ(overlay.currencyText->text, "$7.00");
    overlay.Owner().SetActive(true);
    EXPECT_EQ(overlay.levelText->text, "3");
    EXPECT_FLOAT_EQ(overlay.levelExpBarImage->fillAmount, 29.0f / 145.0f);
    EXPECT_EQ(overlay.currencyText->text, "$7.00");  // money waits for its next change
    // The amount is the same as before, but setting it still raises the event, and that is what
    // redraws the text.
    DataManager::SetCurrency(2500000);
    EXPECT_EQ(overlay.currencyText->text, "$2.5M");
}

TEST_F(LevelExpTest, NoNetworkPopUpFollowsTheReachability) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    game::UIOverlay& overlay = MakeOverlay();
    Frames(1);
    EXPECT_FALSE(overlay.noInternetPopUp->IsActiveSelf());
    RunFor(1.0);
    EXPECT_TRUE(overlay.noInternetPopUp->IsActiveSelf());  // within 1 s of the first frame
    engine::Application::SetInternetReachability(engine::NetworkReachability::ViaCarrier);
    // Slightly more than the 3 s limit, to leave room for a few frames.
    RunFor(3.05);
    EXPECT_FALSE(overlay.noInternetPopUp->IsActiveSelf());  // at most 3 s after it returned
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Whether the pop-up is up after 1.5 s is left open; what counts is that it is gone within the
    // limit once the network returns, over the local network as over the carrier.
    RunFor(1.5);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
    RunFor(3.05);
    EXPECT_FALSE(overlay.noInternetPopUp->IsActiveSelf());
}

}  // namespace
