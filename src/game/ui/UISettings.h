#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class ToggleButton;
class UISettingsControls;

// The settings panel: sound, music and vibration switches and the touch turn sensitivity, plus the
// player's display and control settings (mouse sensitivity, field of view, fullscreen, volume, interface
// size, vsync), each kept under its own key (SettingsKeys), and the way to the controls page.
class UISettings : public engine::Component {
public:
    engine::Ref<ToggleButton> hapticToggle;
    engine::Ref<ToggleButton> soundToggle;
    engine::Ref<ToggleButton> musicToggle;
    // The music switch's row, dimmed while sound is off: then nothing plays, whatever the switch says.
    engine::Ref<engine::ui::CanvasGroup> musicRowGroup;
    engine::Ref<engine::ui::Slider> turnSensitivitySlider;

    engine::Ref<engine::ui::Slider> mouseSensitivitySlider;
    engine::Ref<engine::ui::Slider> fieldOfViewSlider;
    engine::Ref<ToggleButton> fullscreenToggle;
    engine::Ref<engine::ui::Slider> volumeSlider;
    engine::Ref<engine::ui::Text> mouseSensitivityValueText;
    engine::Ref<engine::ui::Text> fieldOfViewValueText;
    engine::Ref<engine::ui::Text> volumeValueText;
    engine::Ref<engine::ui::Text> turnSensitivityValueText;
    engine::Ref<engine::ui::Text> uiScaleValueText;
    engine::Ref<ToggleButton> vsyncToggle;
    engine::Ref<UISettingsControls> controls;
    // The interface size moves in steps of this much (of the designed size).
    static constexpr float kUIScaleStep = 0.05f;

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSoundToggled(bool value);
    void OnMusicToggled(bool value);
    void OnHapticToggled(bool value);
    void OnTurnSensitivitySliderValueChanged(float value);

    void OnMouseSensitivityChanged(float value);
    void OnFieldOfViewChanged(float value);
    void OnFullscreenToggled(bool value);
    void OnVolumeChanged(float value);
    void OnClickClose();
    void OnClickUIScaleDown();
    void OnClickUIScaleUp();
    void OnVSyncToggled(bool value);
    void OnClickControls();

    // Puts the saved volume on the mixer's master group (0..1 as decibels).
    static void ApplyVolume(float volume);
    static float VolumeToDecibels(float volume);

private:
    void ShowExtraSettings();
    void ShowMusicRow();
    void UpdateValueTexts();
};

}  // namespace game
