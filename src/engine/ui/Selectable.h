#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Graphic;

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

const char* SelectionStateName(SelectionState state);

// The tints a selectable fades its target graphic to, per state (multiplying the graphic's colour).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.93f, 0.93f, 0.93f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{1, 1, 1, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// Base of the widgets a player operates: tracks hover and press, and tints its target graphic by state.
// It is interactable when its own flag is set and no CanvasGroup above it says otherwise.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool IsSelected() const { return _selected; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    // Selectables that keep the focus (input fields) say so; buttons give it back at once.
    virtual bool KeepsSelection() const { return false; }
    void ApplyState(bool instant);

private:
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _selected = false;
};

// A button: raises OnClick when clicked while interactable.
class Button : public Selectable {
public:
    Event<> OnClick;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;
    bool TakesGamepadFocus() const override { return true; }
};

}  // namespace engine::ui
