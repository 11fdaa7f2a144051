/*
 * Turns pointer events on a button into a click sound, haptics and a scale tween. OnCreate caches
 * the button, the transform to scale and its starting scale. OnPointerEvent then works with a
 * pressed flag that Down sets and Exit or Up clears, so a release has an effect only after an
 * accepted press.
 */
#include "game/ui/ButtonFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameManager.h"
#include "game/ui/AudioManager.h"

namespace game {

using engine::ui::PointerEventKind;

void ButtonFeedback::PlayButtonClick() {
    AudioManager* audio = nullptr;
    if (GameManager* manager = GameManager::ExistingInstance()) audio = manager->audioManager.Get();
    // The scene is searched only when the game manager is absent or holds no audio manager; if
    // that finds nothing too, the click is silent.
    if (!audio) audio = engine::FindFirst<AudioManager>();
    if (audio) audio->PlayUIButtonClick();
}

void ButtonFeedback::Haptic(HapticManager::PresetType preset) {
    HapticManager::GenerateHaptic(preset);
}

void ButtonFeedback::OnCreate() {
    _button = Owner().Get<engine::ui::Button>();
    engine::ui::Graphic* target = _button ? _button->targetGraphic.Get() : nullptr;
    if (!_button)
        engine::Log::Warning("ButtonFeedback without a button", Name());
    else if (!target)
        engine::Log::Warning("ButtonFeedback on a button without a target graphic", Name());
    if (target) _buttonTargetTransform = &target->Owner();
    // Must follow the assignment above, because Target falls back to this object's own transform
    // while no graphic is set.
    _startSize = Target().LocalScale();
}

engine::Transform& ButtonFeedback::Target() const {
    if (engine::SceneObject* o = _buttonTargetTransform.Get()) return o->GetTransform();
    return GetTransform();
}

bool ButtonFeedback::ButtonInteractable() const {
    const engine::ui::Button* b = _button.Get();
    // A missing button counts as not interactable, so Down is then ignored and the later events
    // find no press to finish.
    return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

void ButtonFeedback::ScaleTo(const engine::Vec3& size) {
    // The running pulse ends at its end value first, so pulses never drift from the start size.
    _scaleTween.Complete();
    // UI pulses run on unscaled time: buttons answer while the game is paused.
    _scaleTween = engine::Tweens().Scale(Target(), size, ScaleDuration).SetUpdate(true);
}

void ButtonFeedback::OnDestroy() {
    // Leaves the target, which can be a different object from this one, at the tween's end scale
    // instead of partway.
    _scaleTween.Complete();
}

bool ButtonFeedback::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Exit;
}

void ButtonFeedback::OnPointerEvent(PointerEventKind kind, engine::ui::PointerEventData&) {
    switch (kind) {
        case PointerEventKind::Down:
            if (!ButtonInteractable()) return;
            _isPointerDown = true;
            if (hasHaptic) Haptic(HapticManager::PresetType::MediumImpact);
            // A start scale of 2 goes to 2.2 when growing or 1.8 when shrinking.
            if (isAnimated) ScaleTo(_startSize * (isScaleBigger ? 1.1f : 0.9f));
            return;
        case PointerEventKind::Exit:
            if (!_isPointerDown) return;
            _isPointerDown = false;
            if (ButtonInteractable() && isAnimated) ScaleTo(_startSize);
            return;
        case PointerEventKind::Up:
            // Exit has already cleared the flag if the pointer left, and coming back does not set
            // it again; that takes a new Down.
            if (!_isPointerDown) return;
            _isPointerDown = false;
            if (hasClick) PlayButtonClick();
            if (hasHaptic) Haptic(HapticManager::PresetType::Selection);
            if (ButtonInteractable() && isAnimated) ScaleTo(_startSize);
            return;
        default:
            return;
    }
}

}  // namespace game
