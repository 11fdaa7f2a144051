#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/HapticManager.h"

namespace engine::ui {
class Button;
}

namespace game {

// The press effect of a button: a medium haptic and a scale pulse when pressed, the click sound and a
// selection haptic when released over it. Dragging off a pressed button cancels the sound and haptic
// (the button itself decides whether it clicks).
class ButtonFeedback : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr float ScaleDuration = 0.1f;

    bool isAnimated = true;
    bool isScaleBigger = true;
    bool hasClick = true;
    bool hasHaptic = true;

    bool IsPointerDown() const { return _isPointerDown; }

    void OnCreate() override;
    void OnDestroy() override;
    bool HandlesPointer(engine::ui::PointerEventKind kind) const override;
    void OnPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData& data) override;

    // The button click sound of the game's audio manager, when there is one.
    static void PlayButtonClick();
    static void Haptic(HapticManager::PresetType preset);

private:
    bool ButtonInteractable() const;
    engine::Transform& Target() const;
    void ScaleTo(const engine::Vec3& size);

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::SceneObject> _buttonTargetTransform;  // the target graphic's object
    engine::Vec3 _startSize{1, 1, 1};
    bool _isPointerDown = false;
    engine::Tween _scaleTween;
};

}  // namespace game
