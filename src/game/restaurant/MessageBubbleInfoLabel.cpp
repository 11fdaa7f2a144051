/*
 * Shows a notice by activating its object, which lets OnEnable play the pop-up animation, and
 * hides it by deactivating the object. The fade-out only brings the alpha to zero; the object
 * stays active until Hide, so IsShown can be true for a bubble that is no longer visible.
 */
#include "game/restaurant/MessageBubbleInfoLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/render/IconService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

void MessageBubbleInfoLabel::Show(const engine::ui::Sprite* sprite) {
    if (Owner().IsActiveSelf()) return;
    Owner().SetActive(true);
    engine::ui::Image* picture = image.Get();
    if (!picture || !sprite) return;
    picture->sprite = *sprite;
    // A portrait names the game's drawn icon; it is looked up now, once it has been drawn.
    if (!sprite->HasTexture() && !sprite->IsShape() && !sprite->name.empty())
        if (engine::IconService* icons = engine::IconService::Current())
            picture->sprite.texture = icons->Icon(sprite->name);
}

void MessageBubbleInfoLabel::Hide() {
    Owner().SetActive(false);
}

bool MessageBubbleInfoLabel::IsShown() const {
    return Owner().IsActiveSelf();
}

void MessageBubbleInfoLabel::OnEnable() {
    if (Owner().IsActiveSelf()) ShowMessageBubble();
}

void MessageBubbleInfoLabel::ShowMessageBubble() {
    engine::ui::CanvasGroup* group = messageBubbleCanvasGroup.Get();
    if (!group || group->alpha > 0) return;
    // The tween callbacks hold a checked reference, so they do nothing harmful once the group is
    // destroyed.
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    auto get = [ref] { return ref ? ref->alpha : 0.0f; };
    auto set = [ref](float a) {
        if (engine::ui::CanvasGroup* g = ref.Get()) g->alpha = a;
    };
    engine::TweenManager& tweens = engine::Tweens();
    tweens.Kill(group);
    group->alpha = 0;
    tweens.Fade(group, get, set, 1.0f, 0.5f).SetLink(*group);
    engine::Transform& bubble = group->GetTransform();
    tweens.Kill(&bubble);
    bubble.SetLocalScale(engine::Vec3(0.01f));
    tweens.Scale(bubble, 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
    // Both fades are set up together, and the delay leaves time for the first: in by 0.5 s, held
    // until 3 s, gone at 4.5 s.
    tweens.Fade(group, get, set, 0.0f, 1.5f).SetDelay(3.0f).SetLink(*group);
}

}  // namespace game
