// Reminders on pause, the one review request, and the debug options with their installer rule.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/StoreReview.h"
#include "game/core/AppManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/services/DebugPanelInitializer.h"
#include "game/services/GameDebugOptions.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"
#include "support/EngineFixture.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

// An app start: the services, then the app manager, whose first frame starts them.
class DeviceServicesTest : public testing_support::EngineTest {
protected:
    // The services are registered before any app exists, since the app manager starts them on its
    // first frame. The accessors below dereference the lookup and rely on this too.
    DeviceServicesTest() {
        E().AddService(std::make_unique<engine::Haptics>());
        E().AddService(std::make_unique<engine::Notifications>());
        E().AddService(std::make_unique<engine::StoreReview>());
    }
    // May be called again once the earlier app object is destroyed. The engine stays the same, so
    // what the first run stored is there for the second, as on a real restart.
    void StartApp() {
        app = &E().CreateObject("App Manager").AddComponent<AppManager>();
        Frames(1);
    }
    engine::Notifications& Notifications() { return *E().Service<engine::Notifications>(); }
    engine::StoreReview& Store() { return *E().Service<engine::StoreReview>(); }

    // Owned by the engine, null until StartApp, and replaced by each further start.
    AppManager* app = nullptr;
};

TEST_F(DeviceServicesTest, PausingSchedulesEveryReminderAtItsOwnDelayWithIdsInListOrder) {
    StartApp();
    const auto& details = NotificationManager::Data().notifications;
    // Stops the test here if the list has another length, as the loop below indexes three entries.
    ASSERT_EQ(details.size(), 3u);
    engine::LogCapture log;
    // The fire times are compared exactly with this reading, so the clock must not move between
    // here and the pause. Tests move it with Advance.
    const auto pausedAt = engine::WallClock::UtcNow();
    E().NotifyAppPause(true);

    const auto pending = Notifications().Pending();
    ASSERT_EQ(pending.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The id is the position in the list, so it is the same on every pause and a later
        // schedule can take the place of an earlier one.
        EXPECT_EQ(pending[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(pending[static_cast<std::size_t>(i)].channelId, "channel_id");
        EXPECT_EQ(pending[static_cast<std::size_t>(i)].notification.title,
                  details[static_cast<std::size_t>(i)].title);
        EXPECT_EQ(pending[static_cast<std::size_t>(i)].notification.text,
                  details[static_cast<std::size_t>(i)].description);
        EXPECT_EQ(
            pending[static_cast<std::size_t>(i)].notification.fireTime,
            pausedAt + std::chrono::minutes(details[static_cast<std::size_t>(i)].deliveryTimeInMinutes));
        EXPECT_TRUE(log.Contains("Notification " + std::to_string(i) + " scheduled for "));
    }
    const engine::NotificationChannel* channel = Notifications().Channel("channel_id");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, engine::NotificationImportance::Default);

    // A second pause replaces, it does not add.
    E().NotifyAppPause(false);
    E().NotifyAppPause(true);
    // The count would be 6 if the resume did not cancel and the ids did not replace.
    EXPECT_EQ(Notifications().Pending().size(), 3u);
}

TEST_F(DeviceServicesTest, ComingBackBeforeTheFirstIsDueCancelsThemAll) {
    StartApp();
    int shown = 0;
    Notifications().SetPresenter(
        [&](const engine::ScheduledNotification&, const engine::NotificationChannel&) { ++shown; });
    E().NotifyAppPause(true);
    // Half an hour is short of the first reminder's delay, so nothing may be shown on the frame
    // that follows.
    engine::WallClock::Advance(30 * 60);
    Frames(1);
    E().NotifyAppPause(false);
    EXPECT_TRUE(Notifications().Pending().empty());
    // Two days on, a reminder that survived the resume would have been due and would reach the
    // presenter. The count staying at 0 shows that cancelling removed more than the list entries.
    engine::WallClock::Advance(48 * 3600);
    Frames(1);
    EXPECT_EQ(shown, 0);
}

TEST_F(DeviceServicesTest, AwayLongerThanADelayShowsThatReminderAndResumeClearsIt) {
    StartApp();
    std::vector<int> shown;
    Notifications().SetPresenter([&](const engine::ScheduledNotification& n,
                                     const engine::NotificationChannel&) { shown.push_back(n.id); });
    E().NotifyAppPause(true);
    // Past the first delay but short of the other two, which is why id 0 is shown and two stay
    // pending.
    engine::WallClock::Advance(61 * 60);
    // Due reminders are handed to the presenter during a frame, so moving the clock alone is not
    // enough.
    Frames(1);
    EXPECT_EQ(shown, (std::vector<int>{0}));
    EXPECT_EQ(Notifications().Pending().size(), 2u);
    // Resuming clears both sides: the reminder already shown and the two still waiting.
    E().NotifyAppPause(false);
    EXPECT_TRUE(Notifications().Shown().empty());
    EXPECT_TRUE(Notifications().Pending().empty());
}

// Each parameter is a level index and the count down in seconds expected for it.
class ReviewCountDownTest : public DeviceServicesTest,
                            public ::testing::WithParamInterface<std::pair<int, double>> {};

TEST_P(ReviewCountDownTest, TheReviewIsRequestedOnceAfterItsCountDown) {
    const auto [levelIndex, delay] = GetParam();
    // Set before the start, because the length of the count down depends on the level the app
    // starts on.
    DataManager::SetCurrentLevelIndex(levelIndex);
    engine::LogCapture log;
    StartApp();
    // The check brackets the moment: for 250 s nothing is requested after 249.5 s, and the request
    // is made by 250.5 s. The half second also absorbs the frame StartApp has run.
    RunFor(delay - 0.5);
    EXPECT_FALSE(ReviewManager::ReviewRequested());
    RunFor(1.0);
    EXPECT_TRUE(ReviewManager::ReviewRequested());
    EXPECT_TRUE(log.Contains("Review Requested @"));
    // Request and launch finish over later frames, so both counts are read only after a few more.
    Frames(3);
    EXPECT_EQ(Store().RequestCount(), 1);
    EXPECT_EQ(Store().LaunchCount(), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);

    // Never again on this install: not later in this run, not at the next start.
    RunFor(600);
    EXPECT_EQ(Store().RequestCount(), 1);
    // Only the app object goes. The engine and its saved state remain, so the next start has to
    // find that the request was already made.
    engine::DestroyNow(&app->Owner());
    StartApp();
    // 600 s is longer than either count down, so a restarted one would have shown itself as a
    // second request.
    RunFor(600);
    EXPECT_EQ(Store().RequestCount(), 1);
}

// 250 s on the first level, 50 s on any later one.
INSTANTIATE_TEST_SUITE_P(LevelIndex, ReviewCountDownTest,
                         ::testing::Values(std::pair{0, 250.0}, std::pair{1, 50.0}, std::pair{3, 50.0}));

TEST_F(DeviceServicesTest, AReviewAskedForFromTheDebugOptionsEndsTheCountDown) {
    StartApp();
    RunFor(10);
    GameDebugOptions::Instance().RequestReview();
    // 310 s in all, beyond the 250 s of the first level. A count down still running would have
    // raised the count to 2.
    RunFor(300);
    EXPECT_EQ(Store().RequestCount(), 1);
}

TEST_F(DeviceServicesTest, StoreErrorsAreLoggedWithTheirCodeAndTheRequestStaysMade) {
    // One outcome for each of the two stages, the text expected in the log, and by how much the
    // launch count grows. A failed request never reaches the launch, while a failed launch still
    // counts as one.
    struct Case {
        engine::ReviewErrorCode request, launch;
        const char* logged;
        int launches;
    };
    const std::vector<Case> cases = {
        {engine::ReviewErrorCode::ErrorRequestingFlow, engine::ReviewErrorCode::NoError,
         "Review Request ErrorErrorRequestingFlow", 0},
        {engine::ReviewErrorCode::NoError, engine::ReviewErrorCode::ErrorLaunchingFlow,
         "Review Launch Error : ErrorLaunchingFlow", 1},
    };
    StartApp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        Store().SetRequestOutcome(c.request);
        Store().SetLaunchOutcome(c.launch);
        // The store's counts run on through both cases, so each case compares against the value it
        // started from.
        const int launchesBefore = Store().LaunchCount();
        // A new capture for each case keeps the first case's error out of the second one's count.
        engine::LogCapture log;
        // Called directly, this asks again even when a request is already recorded: the second
        // case still gets its launch. Holding it to one request is left to the count down.
        ReviewManager::RequestReview();
        // Four frames leave time for the request and then the launch to report back.
        Frames(4);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_EQ(Store().LaunchCount() - launchesBefore, c.launches);
        EXPECT_TRUE(ReviewManager::ReviewRequested());
    }
}

TEST(ReviewManagerTest, FormatsSecondsWithGroupsAndTwoDecimals) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0.00"},        {250.016, "250.02"},           {999.999, "1,000.00"},
        {1234.5, "1,234.50"}, {1234567.891, "1,234,567.89"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ReviewManager::FormatSeconds(seconds), text);
}

// Uses no fixture, because each case builds an engine of its own.
TEST(DebugPanelInitializerTest, OnlyAnExactKnownInstallerIsAStore) {
    struct Case {
        const char* installer;
        const char* store;
    };
    // The near misses each rule out a looser comparison: other letter case, a leading blank and an
    // added suffix all count as no store.
    std::vector<Case> cases = {
        {"", "Non Store Install"},
        {"com.android.vending", "Google Play"},
        {"com.Android.vending", "Non Store Install"},
        {"COM.APPLE.APPSTORE", "Non Store Install"},
        {" com.android.vending", "Non Store Install"},
        {"com.android.vending.beta", "Non Store Install"},
        {"org.fdroid.fdroid", "Non Store Install"},
    };
    // Every known installer becomes a case as well. The rows keep only pointers into those
    // strings, so the list must outlive the loop below.
    for (const auto& [package, store] : DebugPanelInitializer::KnownInstallers())
        cases.push_back({package.c_str(), store.c_str()});
    ASSERT_EQ(DebugPanelInitializer::KnownInstallers().size(), 12u);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.installer);
        // A new engine for each case, so a console attached for one installer cannot be found by
        // the next.
        engine::Engine engine;
        // Must come before Initialize, whose decision depends on this name.
        engine::Application::SetInstallerName(c.installer);
        engine::LogCapture log;
        const bool attached = DebugPanelInitializer::Initialize();
        EXPECT_TRUE(log.Contains(std::string("Installed From : ") + c.store));
        // One operand is a std::string, so the text is compared and not the pointers.
        const bool sideInstall = std::string(c.store) == DebugPanelInitializer::NotStore;
        EXPECT_EQ(attached, sideInstall);
        engine::DebugConsole* console = engine.Service<engine::DebugConsole>();
        // A store install passes with no console service at all or with one that was not
        // initialized. The null test covers the first and also guards the call.
        EXPECT_EQ(console && console->IsInitialized(), sideInstall);
        EXPECT_EQ(console && console->ContainerOf("AddCurrency"), sideInstall);
    }
}

// The options come from a single instance and can be read without StartApp. Tests that reach the
// services' behaviour start the app first.
class GameDebugOptionsTest : public DeviceServicesTest {
protected:
    engine::OptionsContainer& Options() { return *GameDebugOptions::Instance().Container(); }
};

TEST_F(GameDebugOptionsTest, ListsTheItemsInOrderUnderTheirCategories) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : Options().Items()) items.emplace_back(item.name, item.category);
    // Comparing whole vectors fixes the order and the number of items, so adding or moving an
    // option means changing this list.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"TimeScale", "Game"},
                         {"ClearSavedData", "Save"},
                         {"AddCurrency", "Economy"},
                         {"Currency", "Economy"},
                         {"Level", "Levels"},
                         {"ReloadScene", "Levels"},
                         {"FailLevel", "Levels"},
                         {"CompleteLevel", "Levels"},
                         {"TestNotifications", "Notifications"},
                         {"RequestReview", "Review"},
                     }));
    // One example of each kind. The kind goes with how an item is used: values take SetValue,
    // actions take Invoke.
    EXPECT_EQ(Options().Find("Currency")->kind, engine::OptionKind::Float);
    EXPECT_EQ(Options().Find("Level")->kind, engine::OptionKind::Int);
    EXPECT_EQ(Options().Find("ReloadScene")->kind, engine::OptionKind::Action);
}

TEST_F(GameDebugOptionsTest, ValuesAndActionsReachTheGame) {
    StartApp();
    EXPECT_TRUE(Options().Invoke("AddCurrency"));
    EXPECT_FLOAT_EQ(DataManager::Currency(), DataManager::kDefaultCurrency + 1000.0f);
    // Values arrive as text and are converted to the item's kind, so "250.5" is stored as the
    // float 250.5.
    EXPECT_TRUE(Options().SetValue("Currency", "250.5"));
    EXPECT_FLOAT_EQ(DataManager::Currency(), 250.5f);
    EXPECT_TRUE(Options().SetValue("Level", "4"));
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 4);
    EXPECT_TRUE(Options().SetValue("TimeScale", "2"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);

    engine::LogCapture log;
    // A negative level or time scale is refused: the earlier value stays and one warning is logged
    // for each, two in all.
    Options().SetValue("Level", "-1");
    Options().SetValue("TimeScale", "-3");
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 4);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);

    const auto before = engine::WallClock::UtcNow();
    EXPECT_TRUE(Options().Invoke("TestNotifications"));
    auto pending = Notifications().Pending();
    // The app was never paused in this test, so the test notification is the only one pending.
    ASSERT_EQ(pending.size(), 1u);
    // 999 lies outside the reminders' ids 0 to 2, so neither can replace the other.
    EXPECT_EQ(pending[0].id, 999);
    EXPECT_EQ(pending[0].notification.title, "Test");
    EXPECT_EQ(pending[0].notification.text, "Test Notification");
    EXPECT_EQ(pending[0].notification.fireTime, before + 1min);

    EXPECT_TRUE(Options().Invoke("ClearSavedData"));
    // Every key is gone, including the currency and level set above.
    EXPECT_TRUE(engine::Prefs(E()).Keys().empty());
    EXPECT_TRUE(log.Contains("Saved data cleared"));

    EXPECT_TRUE(Options().Invoke("RequestReview"));
    EXPECT_TRUE(ReviewManager::ReviewRequested());
}

TEST_F(GameDebugOptionsTest, LevelResultsGoThroughTheGameManagerRules) {
    auto& manager = E().CreateObject("Game Manager").AddComponent<GameManager>();
    // A level can be completed only from Gameplay, so the state is set before the option is used.
    manager.SetGameState(GameState::Gameplay);
    Options().Invoke("CompleteLevel");
    EXPECT_EQ(manager.GameState(), GameState::Complete);
    // Completing moves the saved level from 0 to 1. The refused FailLevel below must leave the
    // Complete state as it is.
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 1);
    engine::LogCapture log;
    Options().Invoke("FailLevel");  // not in Gameplay any more
    EXPECT_TRUE(log.Contains("Game State is not Gameplay"));
    EXPECT_EQ(manager.GameState(), GameState::Complete);
}

}  // namespace
