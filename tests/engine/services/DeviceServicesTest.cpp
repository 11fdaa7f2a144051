// Haptics, local notifications, the store review and the debug console's options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/OptionsContainer.h"
#include "engine/services/StoreReview.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives the services that reach outside the game and checks what they leave behind, such as
// rumble bursts, presented notification ids, log lines and changed variables. Fixtures based on
// EngineTest add their service to the engine and then step frames, since delayed pulses, due
// notifications, review steps and queued keys are handled there. The desktop notifier is tested
// without the engine and starts a real process, so that test has to wait for its output.
struct FakeRumble : HapticsDevice {
    struct Burst {
        float low, high;
        int ms;
        std::int64_t frame;
    };
    // The vector belongs to the test, so the bursts can still be read after the device has been
    // moved into the service.
    std::vector<Burst>* bursts;
    bool connected = true;
    explicit FakeRumble(std::vector<Burst>* out) : bursts(out) {}
    std::string Name() const override { return "Fake Pad"; }
    bool IsConnected() const override { return connected; }
    void Rumble(float low, float high, int ms) override {
        bursts->push_back({low, high, ms, Time::FrameCount()});
    }
};

class HapticsTest : public testing_support::EngineTest {
protected:
    Haptics& haptics = E().AddService(std::make_unique<Haptics>());
    std::vector<FakeRumble::Burst> bursts;
};

TEST_F(HapticsTest, EveryPresetHasAPatternExceptNone) {
    // The cast walks the presets by value, so None must lie outside 0 to 8, and a preset added
    // after 8 would go unchecked.
    for (int p = 0; p <= 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(HapticPattern(static_cast<HapticPreset>(p)).empty());
    }
    EXPECT_TRUE(HapticPattern(HapticPreset::None).empty());
    EXPECT_STREQ(HapticPresetName(HapticPreset::MediumImpact), "MediumImpact");
}

TEST_F(HapticsTest, WithoutADevicePresetsAreRecordedOnlyAndTheSwitchSilencesThem) {
    haptics.PlayPreset(HapticPreset::Selection);
    haptics.PlayPreset(HapticPreset::None);
    ASSERT_EQ(haptics.History().size(), 1u);
    EXPECT_FALSE(haptics.History()[0].onDevice);

    haptics.SetHapticsActive(false);
    haptics.PlayPreset(HapticPreset::HeavyImpact);
    EXPECT_EQ(haptics.History().size(), 1u);

    haptics.SetHapticsActive(true);
    for (int i = 0; i < 30; ++i) haptics.PlayPreset(HapticPreset::LightImpact);
    EXPECT_EQ(haptics.History().size(), Haptics::kHistoryLength);
}

TEST_F(HapticsTest, AConnectedControllerPlaysThePatternPulseByPulse) {
    auto device = std::make_unique<FakeRumble>(&bursts);
    // Taken before the move, so that the test can unplug the pad while the service owns it.
    FakeRumble* pad = device.get();
    haptics.SetDevice(std::move(device));
    haptics.PlayPreset(HapticPreset::MediumImpact);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].ms, 45);

    bursts.clear();
    haptics.PlayPreset(HapticPreset::Failure);  // three pulses, 0.1 s apart
    EXPECT_EQ(bursts.size(), 1u);
    // The pulses fall at 0, 0.1 and 0.2 s. The first goes out inside PlayPreset and the other two
    // need frames to run.
    RunFor(0.3);
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_LT(bursts[1].frame, bursts[2].frame);
    EXPECT_TRUE(haptics.History().back().onDevice);

    pad->connected = false;
    // A pad that is set but disconnected counts as no device: the preset is recorded with onDevice
    // false and no burst joins the three.
    haptics.PlayPreset(HapticPreset::Success);
    EXPECT_FALSE(haptics.History().back().onDevice);
    EXPECT_EQ(bursts.size(), 3u);
}

class NotificationsTest : public testing_support::EngineTest {
protected:
    // The body runs after the member initialisers, so the service and the list both exist here.
    // The presenter notes ids instead of showing anything.
    NotificationsTest() {
        notifications.RegisterNotificationChannel({"channel_id", "Fry Day", "Generic notifications"});
        notifications.SetPresenter(
            [this](const ScheduledNotification& n, const NotificationChannel&) { shown.push_back(n.id); });
    }
    LocalNotification In(int minutes, std::string title) {
        return {std::move(title), "text", WallClock::UtcNow() + std::chrono::minutes(minutes)};
    }
    Notifications& notifications = E().AddService(std::make_unique<Notifications>());
    std::vector<int> shown;
};

TEST_F(NotificationsTest, DueNotificationsAreShownOnceInFireOrder) {
    // Sent against their fire order, so the order of Pending() has to come from the times: id 0 at
    // 5 minutes stands before id 1 at 10.
    notifications.SendNotification(In(10, "later"), "channel_id", 1);
    notifications.SendNotification(In(5, "sooner"), "channel_id", 0);
    ASSERT_EQ(notifications.Pending().size(), 2u);
    EXPECT_EQ(notifications.Pending()[0].id, 0);

    WallClock::Advance(4 * 60);
    Frames(1);
    EXPECT_TRUE(shown.empty());
    // Eleven minutes in all, past both fire times, so both fall due together. The second frame
    // would show them again if they stayed pending.
    WallClock::Advance(7 * 60);
    Frames(2);
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_EQ(notifications.Shown().size(), 2u);
}

TEST_F(NotificationsTest, TheSameIdReplacesAndCancelAllClearsScheduledAndShown) {
    notifications.SendNotification(In(0, "now"), "channel_id", 7);
    Frames(1);
    notifications.SendNotification(In(5, "a"), "channel_id", 3);
    notifications.SendNotification(In(9, "b"), "channel_id", 3);
    ASSERT_EQ(notifications.Pending().size(), 1u);
    EXPECT_EQ(notifications.Pending()[0].notification.title, "b");

    notifications.CancelAllNotifications();
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_TRUE(notifications.Shown().empty());
    WallClock::Advance(3600);
    Frames(1);
    EXPECT_EQ(shown, (std::vector<int>{7}));
}

TEST_F(NotificationsTest, AnUnregisteredChannelIsRefused) {
    LogCapture log;
    EXPECT_FALSE(notifications.SendNotification(In(1, "x"), "other", 1));
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

// A stand-in notify-send that writes its arguments, one per line, to a file.
class DesktopNotifierTest : public ::testing::Test {
protected:
    // Makes the folder the whole PATH, so that a lookup finds the fake tool and no installed one.
    // The process id keeps runs at the same time out of each other's folder.
    DesktopNotifierTest()
        : folder(std::filesystem::temp_directory_path() / ("fryday-notify-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        const auto tool = folder / "notify-send";
        // The temporary stream closes the file at the end of the statement, so the script is
        // complete before anything starts it. It uses an absolute interpreter path because PATH
        // offers no other tools.
        std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                            << (folder / "args").string() << "\"\n";
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~DesktopNotifierTest() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string savedPath;
};

TEST_F(DesktopNotifierTest, PassesTitleAndTextAsArgumentsNeverThroughAShell) {
    ASSERT_TRUE(DesktopNotifier::FindOnPath("notify-send"));
    EXPECT_FALSE(DesktopNotifier::FindOnPath("no-such-tool"));
    const std::string marker = (folder / "pwned").string();
    // The title looks like an option and both strings hold command substitutions. A shell would
    // rewrite them, and the comparison with the received lines would fail.
    ScheduledNotification n{
        4, "channel_id", {"-u critical $(touch " + marker + ")", "Come back; `touch " + marker + "`", {}}};
    NotificationChannel channel{"channel_id", "Fry Day", "Generic notifications"};
    {
        DesktopNotifier notifier;
        ASSERT_TRUE(notifier.IsAvailable());
        ASSERT_TRUE(notifier.Show(n, channel));
        // The tool runs as a separate process, so the test polls for its file, 200 times 10 ms or
        // about 2 s at most.
        for (int i = 0; i < 200 && !std::filesystem::exists(folder / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The redirection creates the file before the first argument is written, so its presence
        // alone does not mean that it is complete.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(folder / "args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Title and text arrive as one argument each, and the -- before them ends the options, so that
    // a title beginning with -u is not read as one.
    EXPECT_EQ(lines, (std::vector<std::string>{"--app-name=Fry Day", "--urgency=normal", "--",
                                               n.notification.title, n.notification.text}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

class StoreReviewTest : public testing_support::EngineTest {
protected:
    StoreReview& store = E().AddService(std::make_unique<StoreReview>());
};

TEST_F(StoreReviewTest, OnADesktopBothStepsCompleteOnALaterFrameWithoutAPrompt) {
    LogCapture log;
    auto request = store.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    auto launch = store.LaunchReviewFlow(request->Result());
    Frames(1);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(store.CompletedLaunches(), 1);
    EXPECT_TRUE(log.Contains("No app store is present"));
}

TEST_F(StoreReviewTest, AStoreErrorCompletesTheOperationWithItsCode) {
    store.SetRequestOutcome(ReviewErrorCode::NetworkError);
    auto request = store.RequestReviewFlow();
    Frames(1);
    // A failed request is done as well; the failure shows in Error(), so IsDone() alone does not
    // mean success.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NetworkError);
    EXPECT_STREQ(ReviewErrorCodeName(ReviewErrorCode::ErrorLaunchingFlow), "ErrorLaunchingFlow");
}

TEST(OptionsContainerTest, ValuesParseStrictlyAndBadTextLeavesThemAsTheyWere) {
    float f = 1.5f;
    int i = 3;
    bool b = false;
    std::string t = "hi";
    OptionsContainer c("Test");
    // Each option reads and writes a local variable through its two lambdas, so the locals must
    // outlive the calls made on the container.
    c.AddFloat(
        "F", "Numbers", [&] { return f; }, [&](float v) { f = v; });
    c.AddInt(
        "I", "Numbers", [&] { return i; }, [&](int v) { i = v; });
    c.AddBool(
        "B", "Flags", [&] { return b; }, [&](bool v) { b = v; });
    c.AddText(
        "T", "Flags", [&] { return t; }, [&](const std::string& v) { t = v; });
    int pressed = 0;
    c.AddAction("Go", "Numbers", [&] { ++pressed; });
    c.AddAction("Boom", "Numbers", [] { throw std::runtime_error("boom"); });

    EXPECT_EQ(c.Categories(), (std::vector<std::string>{"Numbers", "Flags"}));
    struct Case {
        const char* item;
        const char* text;
        bool accepted;
        const char* after;
    };
    // The rows share state and depend on their order: " 4 " sets F to 4, and the next three
    // refusals expect that 4. 1e999 exceeds the float range and 99999999999 a 32-bit int; nan is
    // refused although a float can hold it. An action or an unknown item takes no value and reads
    // back as empty text.
    const std::vector<Case> cases = {
        {"F", "2.25", true, "2.25"}, {"F", " 4 ", true, "4"},           {"F", "abc", false, "4"},
        {"F", "1e999", false, "4"},  {"F", "nan", false, "4"},          {"I", "12", true, "12"},
        {"I", "1.5", false, "12"},   {"I", "99999999999", false, "12"}, {"I", "", false, "12"},
        {"B", "true", true, "true"}, {"B", "maybe", false, "true"},     {"T", "hello", true, "hello"},
        {"Go", "1", false, ""},      {"Missing", "1", false, ""},
    };
    LogCapture log;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item) + " <- " + k.text);
        EXPECT_EQ(c.SetValue(k.item, k.text), k.accepted);
        EXPECT_EQ(c.ValueText(k.item), k.after);
    }
    EXPECT_TRUE(c.Invoke("Go"));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(c.Invoke("F"));
    // The exception stays inside Invoke, which returns false and logs its message.
    EXPECT_FALSE(c.Invoke("Boom"));
    EXPECT_TRUE(log.Contains("Action \"Boom\" failed: boom"));
}

TEST(DebugConsoleTest, OpensOnlyOnceInitialised) {
    DebugConsole console;
    console.Toggle();
    EXPECT_FALSE(console.IsVisible());
    console.Initialize();
    console.Toggle();
    EXPECT_TRUE(console.IsVisible());
    auto options = std::make_shared<OptionsContainer>("Game");
    options->AddAction("A", "X", [] {});
    console.AddOptionContainer(options);
    console.AddOptionContainer(options);
    EXPECT_EQ(console.Containers().size(), 1u);
    EXPECT_EQ(console.ContainerOf("A"), options.get());
    console.RemoveOptionContainer(*options);
    EXPECT_TRUE(console.Containers().empty());
}

class DebugConsoleKeysTest : public testing_support::EngineTest {
protected:
    InputSystem& input = E().AddService(std::make_unique<InputSystem>());
    DebugConsole& console = E().AddService(std::make_unique<DebugConsole>());
    // The release gets a frame of its own, so that a second press of the same key is seen as a new
    // one.
    void Press(KeyCode key) {
        input.QueueKey(key, true);
        Frames(1);
        input.QueueKey(key, false);
        Frames(1);
    }
};

TEST_F(DebugConsoleKeysTest, F1AndBackquoteToggleItAndTheCursorLockComesBack) {
    Press(KeyCode::F1);
    EXPECT_FALSE(console.IsVisible());  // not initialised: a store install
    console.Initialize();
    // Locked first, so that there is a mode to return to: opening the console frees the cursor and
    // closing it restores the lock.
    Input::SetCursorLockState(CursorLockMode::Locked);
    Press(KeyCode::F1);
    EXPECT_TRUE(console.IsVisible());
    EXPECT_EQ(Input::CursorLockState(), CursorLockMode::None);
    Press(KeyCode::BackQuote);
    EXPECT_FALSE(console.IsVisible());
    EXPECT_EQ(Input::CursorLockState(), CursorLockMode::Locked);
}

}  // namespace
