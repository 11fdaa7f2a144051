#include "game/ui/UIPauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/InputBindings.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsControls.h"

namespace game {

void UIPauseMenu::Open() {
    if (_open) return;
    _open = true;
    _timeScaleBefore = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
}

void UIPauseMenu::Close() {
    if (!_open) return;
    _open = false;
    engine::Time::SetTimeScale(_timeScaleBefore > 0 ? _timeScaleBefore : 1);
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
    if (UIManager* ui = UIManager::ExistingInstance())
        if (UISettings* s = ui->settings.Get()) s->Owner().SetActive(false);
}

void UIPauseMenu::OnClickSettings() {
    if (UIManager* ui = UIManager::ExistingInstance()) ui->OpenSettings();
}

void UIPauseMenu::OnClickQuit() {
    engine::Application::Quit();
}

void UIPauseMenu::Update() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    // On a controller driving the menus, the east button steps back as Escape does (it opens nothing).
    const bool back =
        ui && ui->GamepadNavigation() && engine::Input::GetButtonDown(engine::GamepadButton::East);
    const bool pause = InputBindings::Pressed(InputBindings::Pause);
    if (!pause && !back) return;
    if (ui && ui->IsTypingInUI()) return;
    // The key or button that ends a wait for a binding is that binding, not a step back.
    if (UISettingsControls::IsCapturing()) return;
    UIManager* manager = UIManager::ExistingInstance();
    UISettings* settings = manager ? manager->settings.Get() : nullptr;
    UISettingsControls* controls = settings ? settings->controls.Get() : nullptr;
    if (controls && controls->Owner().IsActive()) {
        controls->Owner().SetActive(false);
        return;
    }
    if (settings && settings->Owner().IsActiveSelf()) {
        settings->Owner().SetActive(false);
        return;
    }
    if (_open) {
        Close();
        return;
    }
    // A screen in front of the player (the laptop, a price panel, the desk) is left as its own button
    // leaves it.
    if (UIStepBackButton::StepBack()) return;
    if (!pause) return;
    // Nothing opens over a screen that holds the player, even while its way out cannot be pressed.
    if (const Player* player = engine::FindFirst<Player>(); player && !player->IsCanMove()) return;
    GameManager* game = GameManager::ExistingInstance();
    if (game && game->GameState() == GameState::Gameplay) Open();
}

void UIPauseMenu::OnDestroy() {
    // Leaving the scene while paused must not leave the game stopped.
    if (_open) engine::Time::SetTimeScale(_timeScaleBefore > 0 ? _timeScaleBefore : 1);
    _open = false;
}

}  // namespace game
