#include "game/ui/UIGamePlay.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"

namespace game {

bool UIGamePlay::IsTouchScheme() {
    GameManager* manager = GameManager::ExistingInstance();
    return manager ? manager->IsMobile() : false;
}

void UIGamePlay::ApplyScheme() {
    const bool touch = IsTouchScheme();
    if (engine::SceneObject* o = touchControls.Get()) o->SetActive(touch);
    if (engine::SceneObject* o = desktopHint.Get()) o->SetActive(!touch);
}

void UIGamePlay::OnEnable() {
    ApplyScheme();
}

void UIGamePlay::OnClickSettings() {
    if (UIManager* ui = UIManager::ExistingInstance()) ui->OpenSettings();
}

}  // namespace game
