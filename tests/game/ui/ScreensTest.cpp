// The user-interface manager over the real screens: which top-level screen shows in each game state, the
// level-end panels, the title screen's play button and the pause menu.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "game/content/GameScene.h"
#include "game/content/Screens.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UILevelEnd.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UiGameFixture.h"

namespace game_ui_test {
namespace {

using game::GameState;

class ScreensTest : public UiGameTest {
public:
    ScreensTest() {
        game::RegisterScreenTemplates(E());
        // Registering only stores the builder, which runs at each load. A test that loads twice
        // therefore gets new objects both times.
        E().Scenes().Register("Screens", [](Scene& scene) {
            scene.CreateObject(game::kGameManagerObjectName).AddComponent<game::GameManager>();
            game::BuildScreens(scene);
        });
    }
    void Load(bool skipReadyState) {
        // Written to the shared settings before the load, because the game manager reads it at
        // start-up to choose between Ready and Gameplay. It stays set when the scene is loaded
        // again.
        game::GameSettingsData::Instance().skipReadyState = skipReadyState;
        E().LoadSceneNow("Screens");
        Frames(1);
        // Looked up after each load, since loading replaces both objects and pointers from the
        // previous scene would dangle.
        manager = game::GameManager::ExistingInstance();
        ui = game::UIManager::ExistingInstance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    // Looks at the screen's own switch and not at its parents; a missing screen counts as hidden.
    bool Shown(engine::Component* screen) const { return screen && screen->Owner().IsActiveSelf(); }
    // One letter for each screen, in the order main menu, gameplay, level end: "-G-" means that
    // only gameplay shows.
    std::string Screens() const {
        return std::string(Shown(ui->mainMenu.Get()) ? "M" : "-") + (Shown(ui->gamePlay.Get()) ? "G" : "-") +
               (Shown(ui->levelEnd.Get()) ? "E" : "-");
    }

    game::GameManager* manager = nullptr;
    // Hides the base fixture's `ui`, which is the UI system. In these tests the name means the
    // game's manager.
    game::UIManager* ui = nullptr;
};

TEST_F(ScreensTest, EachGameStateShowsItsScreen) {
    struct Case {
        GameState state;
        bool skipReadyState;
        const char* shown;  // main menu, gameplay, level end; "unchanged" keeps what was there
    };
    const Case cases[] = {
        {GameState::Loading, false, "unchanged"}, {GameState::Ready, true, "unchanged"},
        {GameState::Ready, false, "M--"},         {GameState::Gameplay, false, "-G-"},
        {GameState::Complete, false, "--E"},      {GameState::Fail, false, "--E"},
    };
    Load(false);
    for (const Case& c : cases) {
        // The flag is changed after loading, so the table also shows that it is looked at when the
        // state changes and not remembered from start-up.
        game::GameSettingsData::Instance().skipReadyState = c.skipReadyState;
        // Something recognisable showing beforehand.
        ui->mainMenu->Owner().SetActive(true);
        // Together the three lines give "M-E", a mix that no state in the table produces, so a
        // screen set that was left alone can be told from one that was switched.
        ui->gamePlay->Owner().SetActive(false);
        ui->levelEnd->Owner().SetActive(true);
        manager->SetGameState(c.state);
        const std::string want = std::string(c.shown) == "unchanged" ? "M-E" : c.shown;
        EXPECT_EQ(Screens(), want) << game::GameStateName(c.state) << " skip " << c.skipReadyState;
    }
    // The capture starts after the table, so the message can only come from the value below, which
    // names no state.
    engine::LogCapture log;
    manager->SetGameState(static_cast<GameState>(7));
    EXPECT_TRUE(log.Contains("Game state out of range: 7"));
}

TEST_F(ScreensTest, StartUpWithTheReadySkipGoesStraightToTheGameplayScreen) {
    Load(true);
    EXPECT_EQ(manager->GameState(), GameState::Gameplay);
    EXPECT_EQ(Screens(), "-G-");
}

TEST_F(ScreensTest, TitleScreenPlayButtonStartsTheLevel) {
    Load(false);
    EXPECT_EQ(manager->GameState(), GameState::Ready);
    EXPECT_EQ(Screens(), "M--");
    Frames(1);
    // A real mouse click at the button's centre, so the pointer handling, the button and its
    // handler are tested together.
    Click(Center(*E().FindObject("Main Canvas/Main Menu/Play Button")));
    EXPECT_EQ(manager->GameState(), GameState::Gameplay);
    EXPECT_EQ(Screens(), "-G-");
}

TEST_F(ScreensTest, SuccessPopsARandomPictureOverTheShineAndFailShowsItsPanel) {
    Load(true);
    // Valid until the next load; the second half of the test goes through `ui` again for that
    // reason.
    game::UILevelEnd& end = *ui->levelEnd;
    manager->LevelFinish(true);
    EXPECT_TRUE(end.successPanel->IsActiveSelf());
    EXPECT_FALSE(end.failPanel->IsActiveSelf());
    engine::Transform& icon = end.successIconImage->GetTransform();
    engine::Transform& shine = end.successShine->GetTransform();
    // Both scales are zeroed inside LevelFinish(), before any frame, so the pictures never flash
    // at full size.
    EXPECT_EQ(icon.LocalScale(), Vec3(0));
    EXPECT_EQ(shine.LocalScale(), Vec3(0));
    bool listed = false;
    for (const auto& s : end.successIcons) listed |= s == end.successIconImage->sprite;
    EXPECT_TRUE(listed);
    // The checks fall at 0.24, 0.38, 0.48 and 0.78 s after the finish. The icon waits, overshoots
    // 1 and settles by 0.48 s, while the shine is still growing then and is full by 0.78 s.
    RunFor(0.24);
    EXPECT_EQ(icon.LocalScale(), Vec3(0));  // still waiting out the delay
    RunFor(0.14);
    EXPECT_GT(icon.LocalScale().x, 1.0f);  // the back curve overshoots
    RunFor(0.1);
    EXPECT_NEAR(icon.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_LT(shine.LocalScale().x, 1.0f);
    RunFor(0.3);
    EXPECT_NEAR(shine.LocalScale().x, 1.0f, 1e-4f);

    // The pictures are drawn at random, one of the list each time.
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        end.Show(true);
        seen.insert(end.successIconImage->sprite.name);
    }
    // Pictures are told apart by sprite name, so the list needs distinct names, and 30 draws must
    // be enough to meet each one.
    EXPECT_EQ(seen.size(), end.successIcons.size());

    Load(true);
    manager->LevelFinish(false);
    EXPECT_EQ(Screens(), "--E");
    EXPECT_TRUE(ui->levelEnd->failPanel->IsActiveSelf());
    EXPECT_FALSE(ui->levelEnd->successPanel->IsActiveSelf());
}

TEST_F(ScreensTest, NextLevelButtonReloadsTheGameScene) {
    Load(true);
    manager->LevelFinish(true);
    RunFor(0.5);
    // A Ref turns false once its object is destroyed, so it can still be tested after the reload,
    // when the raw `ui` pointer no longer can.
    engine::Ref<game::UIManager> before(ui);
    Click(
        Center(*E().FindObject("Main Canvas/Level End/Success Panel/Success Panel Card/Next Level Button")));
    Frames(2);
    EXPECT_FALSE(before);  // the old scene is gone
    EXPECT_NE(game::UIManager::ExistingInstance(), nullptr);
    ASSERT_NE(game::GameManager::ExistingInstance(), nullptr);
    // Gameplay and not Ready, because the skip flag set by Load(true) outlives the scene.
    EXPECT_EQ(game::GameManager::ExistingInstance()->GameState(), GameState::Gameplay);
}

TEST_F(ScreensTest, EscapePausesTheGameAndOpensSettingsOverThePauseMenu) {
    Load(true);
    game::UIPauseMenu& pause = *ui->pauseMenu;
    // Press and release go into separate frames, so the key is seen going down once and is up
    // again before the next press.
    input->QueueKey(KeyCode::Escape, true);
    Frames(1);
    input->QueueKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(pause.IsOpen());
    // Game time stands still, yet the clicks and keys below still work: the menu must not depend
    // on scaled time.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(pause.panel->IsActiveSelf());
    EXPECT_EQ(input->CursorLockState(), CursorLockMode::None);

    Click(Center(*E().FindObject("Pause Settings Button")));
    EXPECT_TRUE(ui->settings->Owner().IsActiveSelf());
    // Escape closes the settings first, then the menu.
    input->QueueKey(KeyCode::Escape, true);
    Frames(1);
    input->QueueKey(KeyCode::Escape, false);
    Frames(1);
    // One press closes one layer. If both reacted to the same key, the game would resume straight
    // from the settings.
    EXPECT_FALSE(ui->settings->Owner().IsActiveSelf());
    EXPECT_TRUE(pause.IsOpen());
    Click(Center(*E().FindObject("Resume Button")));
    EXPECT_FALSE(pause.IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // No pause outside play.
    manager->LevelFinish(false);
    // The state is now Fail, so the same key that opened the menu above has to be ignored.
    input->QueueKey(KeyCode::Escape, true);
    Frames(1);
    input->QueueKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(pause.IsOpen());
}

TEST_F(ScreensTest, ButtonsOfADestroyedScreenDoNothing) {
    Load(true);
    ui->OpenSettings();
    // Taken now, because `ui->settings` refers to nothing once the component is destroyed. The
    // panel object itself lives on.
    engine::SceneObject& panel = ui->settings->Owner();
    ASSERT_TRUE(panel.IsActiveSelf());
    engine::DestroyNow(ui->settings.Get());
    Frames(1);
    // The close button outlives the screen component it reported to: no call, so nothing closes.
    Click(Center(*E().FindObject("Close Settings Button")));
    EXPECT_TRUE(panel.IsActiveSelf());
}

TEST_F(ScreensTest, GameplayScreenShowsTheTouchControlsOnlyInTheTouchScheme) {
    Load(true);
    game::UIGamePlay& play = *ui->gamePlay;
    manager->isMobile = false;
    // The screen chooses its controls when it is switched on, so it is turned off and on again
    // after each change of the flag.
    play.Owner().SetActive(false);
    play.Owner().SetActive(true);
    EXPECT_FALSE(play.touchControls->IsActiveSelf());
    EXPECT_TRUE(play.desktopHint->IsActiveSelf());
    manager->isMobile = true;
    play.Owner().SetActive(false);
    play.Owner().SetActive(true);
    EXPECT_TRUE(play.touchControls->IsActiveSelf());
    EXPECT_FALSE(play.desktopHint->IsActiveSelf());
    ASSERT_TRUE(play.InteractPerformEventTrigger);
    // The touch button acts on pointer down, so an interaction starts with the press and does not
    // wait for the release.
    EXPECT_EQ(play.InteractPerformEventTrigger->triggers.front().eventID, engine::ui::PointerEventKind::Down);
    ASSERT_TRUE(play.movementJoystick);
    // The cast brings both sides to the same pointer type, so the comparison is about one and the
    // same joystick.
    EXPECT_EQ(game::FindMovementJoystick(),
              static_cast<game::MovementJoystick*>(play.movementJoystick.Get()));
}

}  // namespace
}  // namespace game_ui_test
