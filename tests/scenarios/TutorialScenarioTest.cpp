// The first run: the tutorial's fresh start, its steps against the real restaurant, the whole sequence
// played by a script of player actions, and the quests that follow it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/SettingsKeys.h"
#include "game/laptop/LaptopCategoryButtons.h"
#include "game/laptop/LaptopShopPages.h"
#include "game/laptop/LaptopUIManager.h"
#include "game/player/Player.h"
#include "game/tutorial/QuestsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSteps.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Each test boots the game itself, often several times, on one data directory that lasts for the
// test, so saved progress can be followed from one start to the next. Script lines act as the
// player, direct calls set up money, flags and saved numbers, and JSON dumps or live objects give
// the results. A start with the tutorial unfinished resets progress, so a test that needs saved
// quests sets the completed flag first and then boots again. Nothing advances on its own: game
// time passes only through the stepping helpers or a complete scripted run.
class TutorialScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("fryday-tutorial-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override {
        _game.reset();
        fs::remove_all(_dir);
    }
    // Every start in a test gets the same directory, which is what makes the next boot a
    // continuation of the last.
    app::Options Options() const {
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.clock = "2026-06-01T09:00:00Z";
        options.dataDir = _dir;
        return options;
    }
    void Boot() {
        // The old game is released before the new one is built. With the assignment alone the new
        // game would be constructed first, and two would briefly share the data.
        _game.reset();
        _game = std::make_unique<app::GameApp>(Options());
        ASSERT_TRUE(_game->Boot());
        // Stepping ends at the first frame that has a player. The limit of 1200 frames turns a
        // start that never gets there into a failed assertion, not a hang.
        for (int i = 0; i < 1200 && !_game->Engine().FindFirst<game::Player>(); ++i) _game->Step();
        ASSERT_NE(_game->Engine().FindFirst<game::Player>(), nullptr);
        Steps(10);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _game->Step();
    }
    // Sixty steps make a second, and the added half rounds to the nearest step: 2.5 seconds are
    // 150 steps.
    void Seconds(double s) { Steps(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs the first command of the line and serves its wait, in frames or seconds, before calling
    // its follow-up, such as the release of a held key. Two more steps then let the game react
    // before the caller looks.
    void Run(const std::string& line) {
        auto parsed = engine::ParseScript(line);
        ASSERT_FALSE(parsed.error) << line;
        ASSERT_FALSE(parsed.commands.empty());
        engine::CommandOutcome outcome = _game->Automation().RunNow(parsed.commands.front());
        EXPECT_NE(outcome.kind, engine::CommandOutcome::Kind::Failed) << line << ": " << outcome.message;
        if (outcome.kind == engine::CommandOutcome::Kind::WaitFrames) Steps(static_cast<int>(outcome.amount));
        if (outcome.kind == engine::CommandOutcome::Kind::WaitSeconds) Seconds(outcome.amount);
        if (outcome.then) outcome.then();
        Steps(2);
    }
    // Entries 0 and 2 are x and z; the height is left unchecked.
    void ExpectAtStart() {
        const Json at = Dump("player")["position"];
        EXPECT_NEAR(at[0].get<double>(), 0.0, 0.05) << at;
        EXPECT_NEAR(at[2].get<double>(), -5.0, 0.05) << at;
    }
    // Returns a snapshot taken at the call. Values kept in a variable do not follow the game, so
    // tests dump again after each action.
    Json Dump(const char* section) { return _game->Automation().Dump()[section]; }
    game::TutorialManager& Tutorial() { return *_game->Engine().FindFirst<game::TutorialManager>(true); }
    template <class T>
    T& StepOf() {
        T* step = _game->Engine().FindFirst<T>(true);
        EXPECT_NE(step, nullptr);
        return *step;
    }

    fs::path _dir;
    std::unique_ptr<app::GameApp> _game;
};

TEST_F(TutorialScenarioTest, AFreshStartAndAStartAfterQuittingHalfWayAreBothTheSameFreshRestaurant) {
    Boot();
    Json tutorial = Dump("tutorial");
    EXPECT_TRUE(tutorial["active"].get<bool>());
    EXPECT_EQ(tutorial["stepIndex"], 0);
    EXPECT_EQ(tutorial["kind"], "TSMoveToTargetPoint");
    EXPECT_NE(tutorial["text"].get<std::string>().find("W A S D"), std::string::npos)
        << "the text names the movement keys of the action map: " << tutorial["text"];
    EXPECT_EQ(tutorial["arrow"], "Tutorial Arrow Over The Walk Target");
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 120.0f);
    EXPECT_EQ(game::DataManager::EnergyCurrency(), 50);
    EXPECT_EQ(game::DataManager::CurrentLevelIndex(), 0);
    ExpectAtStart();
    EXPECT_FALSE(Dump("day")["started"].get<bool>()) << "the clock waits for the tutorial";
    EXPECT_TRUE(Dump("customers").empty());
    EXPECT_FALSE(Dump("quest")["labelShown"].get<bool>());

    // Half-way: a step done, money spent, a shelf and a setting saved; then the game is closed.
    Run("aim Tutorial Walk Target");
    Run("hold W 0.9");
    // The walk has completed the first step, so the restart below has real tutorial progress to
    // discard.
    EXPECT_EQ(Dump("tutorial")["stepIndex"], 1);
    game::DataManager::SetCurrency(37.0f);
    engine::Prefs().SetString("Shelf0_Save", "{\"ProductDatas\":[\"ClassicBurger\"]}");
    engine::Prefs().SetInt("QuestNo", 3);
    // The one value here that must outlive the wipe, set beside the ones that must not.
    game::SettingsKeys::SetMouseSensitivity(140.0f);

    Boot();
    tutorial = Dump("tutorial");
    EXPECT_EQ(tutorial["stepIndex"], 0) << "the sequence starts over";
    EXPECT_FLOAT_EQ(game::DataManager::Currency(), 120.0f);
    // The keys themselves must be gone: a leftover shelf or quest number would come back in the
    // new restaurant.
    EXPECT_FALSE(engine::Prefs().HasKey("Shelf0_Save"));
    EXPECT_FALSE(engine::Prefs().HasKey("QuestNo"));
    for (const Json& shelf : Dump("shelves")) EXPECT_TRUE(shelf["products"].empty()) << shelf["id"];
    EXPECT_FLOAT_EQ(game::SettingsKeys::MouseSensitivity(), 140.0f) << "the machine's settings stay";
    ExpectAtStart();
}

TEST_F(TutorialScenarioTest, TheScriptedNewcomerFinishesTheTutorialAndTheRestaurantOpens) {
    app::Options options = Options();
    options.script = fs::path(FRYDAY_TUTORIAL_SCRIPT);
    options.dumpState = _dir / "end.json";
    {
        // This game runs by its own loop, not by the fixture's steps. The block destroys it before
        // its dump is read and before the fixture boots another on the same directory.
        app::GameApp game(options);
        ASSERT_EQ(game.Run(), 0);
    }
    std::ifstream in(_dir / "end.json");
    // With exceptions turned off, a missing or broken dump gives a discarded value, which the next
    // line reports as an ordinary failure.
    const Json dump = Json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_TRUE(dump["script"]["failures"].empty()) << dump["script"]["failures"];
    EXPECT_EQ(dump["tutorialCompleted"], true);
    EXPECT_FALSE(dump["tutorial"]["active"].get<bool>());
    EXPECT_TRUE(dump["tutorial"]["text"].is_null()) << "the label is gone";
    EXPECT_TRUE(dump["day"]["started"].get<bool>());
    EXPECT_NE(dump["day"]["clock"], "08:00") << "the clock runs";
    EXPECT_GE(dump["customers"].size(), 5u) << "the first wave is coming in";
    EXPECT_EQ(dump["quest"]["number"], 0);
    EXPECT_EQ(dump["quest"]["kind"], "QuestBuyTable");
    EXPECT_TRUE(dump["quest"]["labelShown"].get<bool>());
    EXPECT_GT(dump["levelExp"].get<float>(), 0.0f);
    // Kept from the dump to compare with what the next start loads.
    const float money = dump["currency"].get<float>();

    // What it did is kept from now on.
    Boot();
    EXPECT_FALSE(Dump("tutorial")["active"].get<bool>());
    EXPECT_NEAR(game::DataManager::Currency(), money, 0.01);
    EXPECT_TRUE(
        game::GlobalScriptableObjectsManager::Instance()->FindCustomerOrderData("ColaCombo")->IsUnlocked());
    int stocked = 0;
    // Adds one for each shelf with products, so the total counts filled shelves, not items.
    for (const Json& shelf : Dump("shelves")) stocked += shelf["products"].empty() ? 0 : 1;
    EXPECT_EQ(stocked, 2);
}

TEST_F(TutorialScenarioTest, TheMenuStepTopsTheMoneyUpToTheUnlockPriceOnlyWhenItIsShort) {
    struct Case {
        float money;
        float after;
    };
    // The top-up works on whole money and keeps the fraction: 50.7 gains 51 and becomes 101.7.
    // 100.99 still counts as 100, so it gains 1 and becomes 101.99. 150 is enough and stays
    // untouched.
    for (const Case c : {Case{50.7f, 101.7f}, Case{150.0f, 150.0f}, Case{100.99f, 101.99f}}) {
        SCOPED_TRACE(c.money);
        // The tutorial is never completed here, so each boot starts fresh and the cases cannot
        // affect one another.
        Boot();
        game::TSUnlockNewMenu& step = StepOf<game::TSUnlockNewMenu>();
        // Set after the boot, because the fresh start puts the money back to 120.
        game::DataManager::SetCurrency(c.money);
        Run("teleport 10.6 0 9.4");
        Run("aim Laptop");
        Run("key press E");
        Steps(40);
        // The sequence itself is still at an earlier step, so this step is driven by hand through
        // its own calls.
        step.OnStart();
        step.OnUpdate();
        EXPECT_EQ(Tutorial().HandTarget(), "Menus Tab") << "the hand shows the way to the menus";
        EXPECT_FLOAT_EQ(game::DataManager::Currency(), c.money) << "nothing before the menu page shows";
        Run("click \"Menus Tab\"");
        // This update sees the menu page and adds the money; the hand is checked after one more
        // update.
        step.OnUpdate();
        EXPECT_NEAR(game::DataManager::Currency(), c.after, 0.001);
        step.OnUpdate();
        EXPECT_EQ(Tutorial().HandTarget(), "ColaCombo Unlock Button");
        EXPECT_FALSE(
            _game->Engine().FindObject("CheeseLovers Unlock Button")->Get<engine::ui::Button>()->interactable)
            << "only the first menu can be unlocked";
    }
}

TEST_F(TutorialScenarioTest, TheCompletedFlagSetFromOutsideStopsTheSequenceAndFreesTheLaptop) {
    Boot();
    // Up to the order step, then the flag from the debug options.
    Run("aim Tutorial Walk Target");
    Run("hold W 0.9");
    Run("teleport 10.6 0 9.4");
    Run("aim Laptop");
    Run("key press E");
    // The laptop needs these frames to open before the order step can be the current one.
    Steps(40);
    ASSERT_EQ(Dump("tutorial")["kind"], "TSOrderNecessaryProducts");
    game::DataManager::SetIsTutorialCompleted(true);
    Steps(2);
    EXPECT_FALSE(Dump("tutorial")["active"].get<bool>());
    EXPECT_TRUE(Dump("tutorial")["hand"].is_null());
    game::LaptopUIManager& laptop = *_game->Engine().FindFirst<game::LaptopUIManager>(true);
    // The tutorial holds these buttons while it leads the player, so stopping it early must
    // release every tab and every product row.
    for (const auto& tab : laptop.SideCategoryButtons())
        EXPECT_TRUE(tab->Owner().Get<engine::ui::Button>()->interactable) << tab->Owner().Name();
    for (const auto& row : laptop.ProductShop()->UIElements())
        EXPECT_TRUE(row->AddToCartButton()->interactable) << row->Owner().Name();
    Seconds(4);
    EXPECT_EQ(Dump("quest")["kind"], "QuestBuyTable") << "the quests start at the same condition";
}

TEST_F(TutorialScenarioTest, QuestsResumeFromTheSavedNumberAndEndForGood) {
    // Capturing starts before the first boot and spans all cases, which is why each case below
    // compares counts and not totals.
    engine::LogCapture log;
    struct Case {
        int saved;
        const char* kind;  // null: no quest
        int storedAfter;
        int warnings;
    };
    // There are six quests, numbered 0 to 5, and 6 means all are done. A saved -3 is brought up to
    // 0 with a warning. 2 resumes and 6 is a valid end, both silently. 9 shows no quest and stays
    // stored as 9, with a warning.
    for (const Case c : {Case{-3, "QuestBuyTable", 0, 1}, Case{2, "QuestUnlockNewMenu", 2, 0},
                         Case{6, nullptr, 6, 0}, Case{9, nullptr, 9, 1}}) {
        SCOPED_TRACE(c.saved);
        Boot();
        // The flag has to be set before the second boot, or that start would count as a fresh one
        // and wipe the quest number.
        game::DataManager::SetIsTutorialCompleted(true);
        engine::Prefs().SetInt("QuestNo", c.saved);
        // Taken between the boots, so a warning from the preparing boot is not charged to this
        // case.
        const int before = log.Count("Saved QuestNo");
        Boot();
        Steps(3);
        const Json quest = Dump("quest");
        EXPECT_TRUE(quest["started"].get<bool>());
        EXPECT_EQ(quest["count"], 6);
        if (c.kind) {
            EXPECT_EQ(quest["kind"], c.kind);
            EXPECT_TRUE(quest["labelShown"].get<bool>());
        } else {
            EXPECT_TRUE(quest["kind"].is_null());
            EXPECT_FALSE(quest["labelShown"].get<bool>());
        }
        EXPECT_EQ(game::QuestsManager::QuestNo(), c.storedAfter);
        // Long enough for the quests to be checked repeatedly, which would expose a warning logged
        // at each check.
        Seconds(10);
        EXPECT_EQ(log.Count("Saved QuestNo") - before, c.warnings) << "logged once";
    }

    // The last quest: its menu unlocked, the next check finishes the chain for good.
    engine::Prefs().SetInt("QuestNo", 5);
    // The completed flag is still set from the cases above, so this start reads the saved 5.
    Boot();
    Steps(3);
    ASSERT_EQ(Dump("quest")["kind"], "QuestUnlockNewMenu");
    EXPECT_EQ(Dump("quest")["progress"], "0/1");
    game::GlobalScriptableObjectsManager::Instance()->FindCustomerOrderData("CrunchBox")->SetIsUnlocked(true);
    // Unlocking does not finish the quest at once. After 2.5 seconds the periodic check must not
    // have come yet, and after 4 in total it must have. Extra steps before this point would shift
    // that window.
    Seconds(2.5);
    EXPECT_EQ(game::QuestsManager::QuestNo(), 5) << "not before its check";
    Seconds(1.5);
    EXPECT_EQ(game::QuestsManager::QuestNo(), 6);
    EXPECT_FALSE(Dump("quest")["labelShown"].get<bool>());
    // A finished chain must also stay finished when the number is read back from the saved data.
    Boot();
    Steps(3);
    EXPECT_TRUE(Dump("quest")["kind"].is_null());
    EXPECT_FALSE(Dump("quest")["labelShown"].get<bool>());
}

TEST_F(TutorialScenarioTest, WhileTheTutorialRunsNoQuestShowsAndTheNumberStaysZero) {
    Boot();
    // Twice the four seconds within which quests appear once the tutorial is completed, so a quest
    // that ignored the tutorial would have shown by now.
    Seconds(8);
    const Json quest = Dump("quest");
    EXPECT_FALSE(quest["started"].get<bool>());
    EXPECT_TRUE(quest["kind"].is_null());
    EXPECT_FALSE(quest["labelShown"].get<bool>());
    EXPECT_EQ(game::QuestsManager::QuestNo(), 0);
}

TEST_F(TutorialScenarioTest, TheQuestCardStepsAsideWhileAScreenHoldsThePlayer) {
    Boot();
    game::DataManager::SetIsTutorialCompleted(true);
    // Booted again so that this run begins with the tutorial already done and a quest on show.
    Boot();
    Steps(3);
    ASSERT_TRUE(Dump("quest")["labelShown"].get<bool>());
    EXPECT_FALSE(Dump("quest")["labelSteppedAside"].get<bool>());
    // This is the live component, so its alpha can be read again after each action without another
    // lookup.
    const auto* card = _game->Engine().FindObject("Quest Label")->Get<engine::ui::CanvasGroup>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->alpha, 1.0f);

    // The desk's LEAVE button sits in the card's corner.
    Run("teleport -5 0 3.9");
    // Aiming may not pick the desk at once, so it is repeated until the desk is the interaction
    // target. Twenty tries bound the loop; if none succeeds, the check at the desk fails.
    for (int tries = 0; tries < 20 && Dump("interaction")["target"] != "Cashier Desk"; ++tries)
        Run("aim Cashier Desk");
    Run("key press E");
    Steps(10);
    ASSERT_FALSE(_game->Engine().FindFirst<game::Player>()->IsCanMove()) << "at the desk";
    EXPECT_TRUE(Dump("quest")["labelShown"].get<bool>()) << "the quest is still the current one";
    EXPECT_TRUE(Dump("quest")["labelSteppedAside"].get<bool>());
    // The card is hidden through its alpha while the quest still counts as shown, so the two are
    // checked separately.
    EXPECT_EQ(card->alpha, 0.0f);

    Run("click Leave Cashier Button");
    // Gives the player time to leave the desk and the card time to return to full alpha.
    Seconds(1);
    EXPECT_FALSE(Dump("quest")["labelSteppedAside"].get<bool>());
    EXPECT_EQ(card->alpha, 1.0f);
}

}  // namespace
