/*
 * Chooses between touch controls and the desktop key hint by the game manager's scheme, then fades
 * the hint by play time, frame by frame. ApplyScheme and Update share _hintPlayed, so enabling the
 * screen again does not bring back a hint that has already faded. Without a game manager the
 * desktop scheme applies.
 */
#include "game/ui/UIGamePlay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPauseMenu.h"
#include "game/ui/UISettings.h"

namespace game {

bool UIGamePlay::IsTouchScheme() {
    GameManager* manager = GameManager::ExistingInstance();
    return manager ? manager->IsMobile() : false;
}

void UIGamePlay::ApplyScheme() {
    const bool touch = IsTouchScheme();
    if (engine::SceneObject* o = touchControls.Get()) o->SetActive(touch);
    if (engine::SceneObject* o = desktopHint.Get())
        o->SetActive(!touch && _hintPlayed < hintShownSeconds + hintFadeSeconds);
}

void UIGamePlay::OnEnable() {
    ApplyScheme();
}

void UIGamePlay::Update() {
    engine::SceneObject* hint = desktopHint.Get();
    if (!hint || IsTouchScheme()) return;
    UIManager* ui = UIManager::ExistingInstance();
    const UIPauseMenu* pause = ui ? ui->pauseMenu.Get() : nullptr;
    // The count is held at zero while the menu is open, so the hint's full time starts when the
    // menu closes.
    if (pause && pause->IsOpen())
        _hintPlayed = 0;
    else
        _hintPlayed += engine::Time::DeltaTime();  // stands still while the game is stopped
    // With 60 s shown and a 1.5 s fade, 60.75 s of play gives a fade and an alpha of 0.5. Before
    // 60 s the fade is negative, and the clamp keeps alpha at 1.
    const float fade = hintFadeSeconds > 0 ? (_hintPlayed - hintShownSeconds) / hintFadeSeconds : 1;
    const float alpha = std::clamp(1.0f - fade, 0.0f, 1.0f);
    if (engine::ui::CanvasGroup* group = desktopHintGroup.Get()) group->alpha = alpha;
    // Gone once faded, so it takes no room in what the screen shows.
    if (hint->IsActiveSelf() != (alpha > 0)) hint->SetActive(alpha > 0);
}

void UIGamePlay::OnClickSettings() {
    if (UIManager* ui = UIManager::ExistingInstance()) ui->OpenSettings();
}

}  // namespace game
