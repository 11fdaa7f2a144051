/*
 * Shows the panel for the level's outcome and, on success, sets up the pop-in of the icon and the
 * shine before that panel is switched on. The two scale tweens share one delay and run side by
 * side.
 */
#include "game/ui/UILevelEnd.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/core/LevelManager.h"
#include "game/core/ListExtensions.h"

namespace game {

void UILevelEnd::Show(bool isSuccess) {
    if (isSuccess)
        ShowSuccessPanel();
    else
        ShowFailPanel();
}

void UILevelEnd::ShowSuccessPanel() {
    if (engine::ui::Image* icon = successIconImage.Get()) {
        // With no pictures listed, the image keeps the sprite it has.
        if (!successIcons.empty()) icon->sprite = ListExtensions::RandomItem(successIcons);
        engine::Transform& t = icon->GetTransform();
        // A tween left from an earlier showing would go on writing the same scale, so it is ended
        // before the reset to zero.
        engine::Tweens().Kill(&t);
        t.SetLocalScale(engine::Vec3(0));
        engine::Tweens()
            .Scale(t, 1.0f, IconDuration)
            .SetDelay(IconDelay)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
    if (engine::SceneObject* shine = successShine.Get()) {
        engine::Transform& t = shine->GetTransform();
        engine::Tweens().Kill(&t);
        t.SetLocalScale(engine::Vec3(0));
        // Both tweens wait 0.25 s; the icon is full size at 0.45 s and the shine at 0.75 s.
        engine::Tweens().Scale(t, 1.0f, ShineDuration).SetDelay(IconDelay).SetUpdate(true);
    }
    if (engine::SceneObject* panel = successPanel.Get()) panel->SetActive(true);
}

void UILevelEnd::ShowFailPanel() {
    if (engine::SceneObject* panel = failPanel.Get()) panel->SetActive(true);
}

void UILevelEnd::OnNextLevelButtonClick() {
    LevelManager::ReloadScene();
}

void UILevelEnd::OnRestartLevelButtonClick() {
    LevelManager::ReloadScene();
}

}  // namespace game
