#include "game/ui/ToggleButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonFeedback.h"

namespace game {

void ToggleButton::SetValue(bool state) {
    value = state;
    if (engine::ui::Image* image = toggleMainImage.Get())
        image->sprite = state ? toggleMainOn : toggleMainOff;
    engine::SceneObject* knob = toggleKnob.Get();
    engine::SceneObject* mark = (state ? knobOnPosition : knobOffPosition).Get();
    if (!knob || !mark) return;
    // A second tap while the knob moves sends it on towards the new end from where it is.
    _knobTween.Kill();
    auto* knobRect = knob->Get<engine::ui::RectTransform>();
    auto* markRect = mark->Get<engine::ui::RectTransform>();
    if (knobRect && markRect && knob->Parent() == mark->Parent() &&
        knobRect->AnchorMin() == markRect->AnchorMin() && knobRect->AnchorMax() == markRect->AnchorMax()) {
        // Side by side in one parent: the anchored place is the same world place, and it stays right
        // whatever the layout does to the parent meanwhile.
        engine::Ref<engine::ui::RectTransform> ref(knobRect);
        _knobTween = engine::Tweens()
                         .To<engine::Vec2>(
                             knob, [ref] { return ref ? ref->AnchoredPosition() : engine::Vec2(0); },
                             [ref](engine::Vec2 p) {
                                 if (ref) ref->SetAnchoredPosition(p);
                             },
                             markRect->AnchoredPosition(), KnobDuration)
                         .SetLink(*knob)
                         .SetUpdate(true);
        return;
    }
    _knobTween = engine::Tweens()
                     .Move(knob->GetTransform(), mark->GetTransform().Position(), KnobDuration)
                     .SetUpdate(true);
}

bool ToggleButton::HandlesPointer(engine::ui::PointerEventKind kind) const {
    return kind == engine::ui::PointerEventKind::Down;
}

void ToggleButton::OnPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData&) {
    if (kind != engine::ui::PointerEventKind::Down) return;
    // A screen faded out and locked by its group takes no presses.
    for (const engine::SceneObject* o = &Owner(); o; o = o->Parent())
        if (const auto* g = o->Get<engine::ui::CanvasGroup>(); g && g->IsEnabled() && !g->interactable)
            return;
    SetValue(!value);
    ButtonFeedback::PlayButtonClick();
    ButtonFeedback::Haptic(HapticManager::PresetType::Selection);
    OnValueChange.Raise(value);
}

void ToggleButton::OnDestroy() {
    _knobTween.Kill();
}

}  // namespace game
