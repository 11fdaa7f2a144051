/*
 * Draws attention to a point on the screen by moving a cut-out there and scaling it, with either a
 * pointing hand or a custom picture and a hint text. World targets are projected through the main
 * camera and then take the same path as screen points. Showing and hiding animate the same cut-out
 * transform, so each first kills the tweens running on it. The images and the default sprite are
 * cached in OnCreate, which skips this outside the tutorial.
 */
#include "game/tutorial/UITutorialHighlight.h"

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"

namespace game {

void UITutorialHighlight::OnCreate() {
    if (!DataManager::IsTutorial()) {
        Owner().SetActive(false);
        return;
    }
    if (engine::SceneObject* hole = cutOut.Get()) _cutOutImage = hole->Get<engine::ui::Image>();
    if (engine::SceneObject* pointer = hand.Get()) {
        _handImage = pointer->Get<engine::ui::Image>();
        _handAnimator = pointer->Get<engine::Animator>();
    }
    // Remembers the sprite the cut-out starts with, so ShowUI can restore it after a call that
    // used its own picture.
    if (engine::ui::Image* image = _cutOutImage.Get()) _circleDefault = image->sprite;
}

void UITutorialHighlight::ShowUI(engine::Vec3 screenPosition, float targetScale, bool handEnabled) {
    if (engine::ui::Text* hint = hintText.Get()) hint->Owner().SetActive(false);
    if (engine::ui::Image* image = _cutOutImage.Get()) image->sprite = _circleDefault;
    if (engine::SceneObject* hole = cutOut.Get()) {
        engine::Transform& transform = hole->GetTransform();
        // A Hide still in progress would otherwise keep pulling the cut-out to the centre and
        // scaling it against the new tween.
        engine::Tweens().Kill(&transform);
        transform.SetPosition(screenPosition);
        engine::Tweens().Scale(transform, targetScale, ShowDuration).SetEase(engine::Ease::OutCubic);
    }
    if (engine::SceneObject* pointer = hand.Get()) {
        pointer->SetActive(handEnabled);
        pointer->GetTransform().SetPosition(screenPosition);
    }
}

void UITutorialHighlight::ShowUI(engine::Vec3 screenPosition, const engine::ui::Sprite& cutOutPicture,
                                 const std::string& hint, float targetScale) {
    // Must come first: the basic version resets the sprite and hides the hint, which would undo
    // the lines below. It also turns the hand on, so that is switched off again afterwards.
    ShowUI(screenPosition, targetScale, true);
    if (engine::ui::Image* image = _cutOutImage.Get()) image->sprite = cutOutPicture;
    if (engine::SceneObject* pointer = hand.Get()) pointer->SetActive(false);
    engine::ui::Text* text = hintText.Get();
    if (!text) return;
    // Stops the fade of an earlier hint, which would otherwise write its colour over the new one.
    engine::Tweens().Kill(text);
    text->text = hint;
    text->Owner().SetActive(true);
    text->Owner().GetTransform().SetPosition(screenPosition - engine::Vec3(0, kHintDrop, 0));
    // Fully transparent, so the hint stays unseen during the 0.5 second delay; the 0.2 second fade
    // then brings it to white about 0.7 seconds after the call.
    text->color = engine::Color(0, 0, 0, 0);
    // The tween's callbacks run later and check this Ref, as the text may be gone by then.
    engine::Ref<engine::ui::Text> ref(text);
    engine::Tweens()
        .ColorTo(
            text, [ref] { return ref ? ref->color : engine::Color(1, 1, 1, 1); },
            [ref](engine::Color c) {
                if (ref) ref->color = c;
            },
            engine::Color(1, 1, 1, 1), 0.2f)
        .SetDelay(0.5f);
}

void UITutorialHighlight::ShowWorld(engine::SceneObject& targetTransform, float targetScale) {
    ShowWorld(targetTransform, engine::Vec3(0.0f), targetScale);
}

void UITutorialHighlight::ShowWorld(engine::SceneObject& targetTransform, engine::Vec3 offset,
                                    float targetScale) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // The point is computed once, so the highlight does not follow a moving target or camera; call
    // again to update it. Without a main camera the current highlight is left as it is.
    const engine::Vec3 point =
        camera->WorldToScreenPoint(targetTransform.GetTransform().Position() + offset,
                                   engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    ShowUI(point, targetScale, true);
}

void UITutorialHighlight::Hide(bool disableAfter) {
    if (engine::SceneObject* hole = cutOut.Get()) {
        engine::Transform& transform = hole->GetTransform();
        engine::Tweens().Kill(&transform);
        // The middle of the screen in pixels: 1920 by 1080 gives (960, 540).
        const engine::Vec3 centre(static_cast<float>(engine::Input::ScreenWidth()) / 2.0f,
                                  static_cast<float>(engine::Input::ScreenHeight()) / 2.0f, 0.0f);
        engine::Tweens().Move(transform, centre, ShowDuration);
        engine::Ref<engine::SceneObject> self(&Owner());
        engine::Tweens()
            .Scale(transform, kClearScale, ShowDuration)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([self, disableAfter] {
                // The owner is switched off only when the scaling completes, so the closing
                // animation can be seen; the hand and hint below disappear at once.
                if (disableAfter && self) self->SetActive(false);
            });
    }
    if (engine::SceneObject* pointer = hand.Get()) pointer->SetActive(false);
    if (engine::ui::Text* hint = hintText.Get()) hint->Owner().SetActive(false);
}

void UITutorialHighlight::SetHandTrigger(const std::string& id) {
    // Ignored when no animator was cached, as when the hand is not set or has none.
    if (engine::Animator* animator = _handAnimator.Get()) animator->SetTrigger(id);
}

}  // namespace game
