#pragma once
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along it. fillRect's anchors follow
// the value (so a fill image grows with it) and handleRect sits at it; the pointer is read against the
// handle's parent (or the fill's) so the ends of the track are the ends of the range.
// Every change of the value raises OnValueChanged, from the pointer or from code (SetValue); the value
// always stays inside the range.
class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    Event<float> OnValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    void UpdateVisuals();

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void SetFromPointer(Vec2 screen);

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
};

}  // namespace engine::ui
