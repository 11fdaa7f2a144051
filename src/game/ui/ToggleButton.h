#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Image;
}

namespace game {

// A two-state switch: its picture shows the state and its knob slides between two marks. Pressing it
// flips the state with the click sound and a selection haptic and raises OnValueChange; SetValue from
// code only shows the state.
class ToggleButton : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr float KnobDuration = 0.1f;

    engine::Ref<engine::ui::Image> toggleMainImage;
    engine::ui::Sprite toggleMainOn;
    engine::ui::Sprite toggleMainOff;
    engine::Ref<engine::SceneObject> toggleKnob;
    engine::Ref<engine::SceneObject> knobOnPosition;
    engine::Ref<engine::SceneObject> knobOffPosition;
    bool value = false;
    engine::Event<bool> OnValueChange;

    void SetValue(bool state);

    bool HandlesPointer(engine::ui::PointerEventKind kind) const override;
    void OnPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData& data) override;
    bool TakesGamepadFocus() const override { return true; }
    void OnDestroy() override;

private:
    engine::Tween _knobTween;
};

}  // namespace game
