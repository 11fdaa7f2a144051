// The boot loader's smoothed bar and the hold on the game scene until the app services are ready.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/content/GameScene.h"
#include "game/core/AppManager.h"
#include "game/core/BootManager.h"
#include "support/EngineFixture.h"

namespace {

using game::BootManager;

// Registers both scenes before a test loads one. The Boot factory reads _withAppManager when the
// scene is loaded, so a test can still set it before LoadSceneNow.
class BootTest : public testing_support::EngineTest {
protected:
    BootTest() {
        E().Scenes().Register("Boot", [this](engine::Scene& scene) {
            _boot = &scene.CreateObject("Boot Manager").AddComponent<BootManager>();
            if (_withAppManager) scene.CreateObject("App Manager").AddComponent<game::AppManager>();
        });
        E().Scenes().Register(game::kGameSceneName,
                              [](engine::Scene& scene) { scene.CreateObject("Game Root"); });
    }
    bool InGameScene() { return E().ActiveScene().Name() == game::kGameSceneName; }

    // Null until the Boot scene is loaded. The object is created in that scene, so the test reads
    // it only before the switch to the game scene.
    BootManager* _boot = nullptr;
    bool _withAppManager = false;
};

TEST_F(BootTest, BarSmoothsTowardsFullAndWaitsForTheAppServices) {
    E().LoadSceneNow("Boot");
    ASSERT_FALSE(BootManager::IsAppReady());
    Frames(1);  // first frame: the routine starts and makes its first step
    const float first = _boot->DisplayedProgress();
    // target = 0.9 + 0.1 = 1; one step closes 5 × 1/60 of the gap.
    EXPECT_NEAR(first, 5.0f / 60.0f, 1e-5f);

    float previous = first;
    // 300 frames are 5 s, far longer than the bar needs to fill, so only the missing app services
    // can be holding the scene back.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_FALSE(InGameScene()) << "no activation before the app is ready";
        EXPECT_GE(_boot->DisplayedProgress(), previous);
        previous = _boot->DisplayedProgress();
    }
    EXPECT_GT(previous, 0.999f) << "the bar keeps moving while it waits";
    EXPECT_FALSE(_boot->IsActivationAllowed());

    BootManager::ContinueToGameScene();
    // The bar is already full at this moment, so the time measured from here is the short pause
    // alone.
    const double readyAt = E().GetTime().gameTime;
    while (!InGameScene() && E().GetTime().gameTime - readyAt < 1.0) Frames(1);
    ASSERT_TRUE(InGameScene());
    const double waited = E().GetTime().gameTime - readyAt;
    // The pause of 0.2 s is 12 frames. The lower limit forgives rounding in the summed frame
    // times, the upper one allows 3 more frames for the routine and the scene switch.
    EXPECT_GE(waited, 0.2 - 1e-6);
    EXPECT_LE(waited, 0.2 + 3.0 / 60.0);
}

TEST_F(BootTest, ReadyAppGoesInOnceTheBarIsFullAndAfterTheShortPause) {
    _withAppManager = true;
    E().LoadSceneNow("Boot");
    int frames = 0;
    // The limit of 600 frames turns a boot that never finishes into a failure instead of an
    // endless loop.
    while (!InGameScene() && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(InGameScene());
    // 0.99 is reached after 53 smoothing steps at 60 frames a second, then 0.2 s.
    const double seconds = frames / 60.0;
    // 53 steps and 12 frames of pause make about 65 / 60 = 1.08 s, between the limits of 1.0 and
    // 1.25.
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 1.2 + 0.05);
    EXPECT_NE(game::AppManager::ExistingInstance(), nullptr) << "the app manager survives the switch";
    // Belonging to the persistent scene is what lets the manager outlive the Boot scene it was
    // created in.
    EXPECT_EQ(game::AppManager::ExistingInstance()->Owner().GetScene(), &E().PersistentScene());
}

TEST_F(BootTest, AppManagerPassesPauseAndResumeOn) {
    _withAppManager = true;
    E().LoadSceneNow("Boot");
    Frames(1);
    std::vector<bool> heard;
    game::AppManager::Instance()->OnApplicationPauseListener.Subscribe(
        [&](bool paused) { heard.push_back(paused); });
    E().NotifyAppPause(true);
    E().NotifyAppPause(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(BootManager::IsAppReady()) << "the app manager's first frame marks the app ready";
}

}  // namespace
