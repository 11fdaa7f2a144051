/*
 * Fills the settings controls from the stored values and passes the player's changes on to the
 * stores and to the systems they affect. OnFirstFrame fills the whole panel, while OnEnable
 * refreshes only what ShowExtraSettings covers. The change handlers store the new value first and
 * then update sound, window or labels, because UpdateValueTexts reads the stores and not the
 * sliders. ApplyVolume needs none of the panel's controls, so UIManager can call it during its own
 * set-up.
 */
#include "game/ui/UISettings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DisplayMode.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/AudioManager.h"
#include "game/ui/HapticManager.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UISettingsControls.h"

namespace game {
namespace {

// The game manager's reference is tried first; the search covers a missing manager or an empty
// reference. Callers check the result for null.
AudioManager* FindAudioManager() {
    if (GameManager* manager = GameManager::ExistingInstance())
        if (AudioManager* audio = manager->audioManager.Get()) return audio;
    return engine::FindFirst<AudioManager>();
}

constexpr float kDimmedAlpha = 0.45f;

// The buffer has room for 31 characters and snprintf cuts off the rest, so formats must stay
// short.
std::string Format(const char* format, double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

float UISettings::VolumeToDecibels(float volume) {
    // Written as a negation so that NaN, like zero and negative volumes, gives the mixer's minimum
    // and never reaches the logarithm.
    if (!(volume > 0.0001f)) return engine::AudioMixer::kMinDecibels;
    // Volume is treated as a linear amplitude: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB,
    // before the lower limit applies. Values above 1 count as 1, so the result never goes over 0
    // dB.
    return std::max(engine::AudioMixer::kMinDecibels, 20.0f * std::log10(std::min(volume, 1.0f)));
}

void UISettings::ApplyVolume(float volume) {
    AudioManager* audio = FindAudioManager();
    if (audio && audio->masterMixer) audio->masterMixer->Master().SetVolumeDb(VolumeToDecibels(volume));
}

void UISettings::OnFirstFrame() {
    if (ToggleButton* t = hapticToggle.Get()) t->SetValue(DataManager::Vibration());
    if (ToggleButton* t = soundToggle.Get()) t->SetValue(DataManager::Sound());
    // The music switch has its own key; the sound switch above it still silences music too.
    if (ToggleButton* t = musicToggle.Get()) t->SetValue(SettingsKeys::MusicOn());
    ShowMusicRow();
    if (engine::ui::Slider* s = turnSensitivitySlider.Get())
        s->SetValue(GameSettingsData::Instance().turnSensitivity);
    ShowExtraSettings();
}

void UISettings::OnEnable() {
    // Reopened later: the window may have gone fullscreen by its own key meanwhile.
    ShowExtraSettings();
}

void UISettings::OnDisable() {
    // The controls page lies over the settings: it closes with them and does not come back by itself.
    if (UISettingsControls* page = controls.Get()) page->Owner().SetActive(false);
}

void UISettings::ShowMusicRow() {
    // Only the alpha changes here: the saved music choice is untouched and shows at full strength
    // again once sound is on.
    if (engine::ui::CanvasGroup* g = musicRowGroup.Get())
        g->alpha = DataManager::Sound() ? 1.0f : kDimmedAlpha;
}

void UISettings::ShowExtraSettings() {
    // Set without notifying, so that filling the sliders does not run their change handlers.
    if (engine::ui::Slider* s = mouseSensitivitySlider.Get())
        s->SetValueWithoutNotify(SettingsKeys::MouseSensitivity());
    if (engine::ui::Slider* s = fieldOfViewSlider.Get())
        s->SetValueWithoutNotify(SettingsKeys::FieldOfView());
    if (engine::ui::Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(SettingsKeys::Volume());
    // The window itself is asked, not the saved setting. SetValue does not raise OnValueChange, so
    // showing the mode cannot switch it.
    if (ToggleButton* t = fullscreenToggle.Get()) t->SetValue(engine::ui::DisplayMode::IsFullscreen());
    if (ToggleButton* t = vsyncToggle.Get()) t->SetValue(SettingsKeys::VSync());
    UpdateValueTexts();
}

void UISettings::UpdateValueTexts() {
    if (engine::ui::Text* t = mouseSensitivityValueText.Get())
        t->text = Format("%.0f", SettingsKeys::MouseSensitivity());
    if (engine::ui::Text* t = fieldOfViewValueText.Get())
        t->text = Format("%.0f\xC2\xB0", SettingsKeys::FieldOfView());
    if (engine::ui::Text* t = volumeValueText.Get())
        t->text = Format("%.0f%%", SettingsKeys::Volume() * 100.0);
    if (engine::ui::Text* t = uiScaleValueText.Get())
        t->text = Format("%.0f%%", SettingsKeys::UIScale() * 100.0);
    if (engine::ui::Text* t = turnSensitivityValueText.Get())
        t->text = Format("%.2f", GameSettingsData::Instance().turnSensitivity);
}

void UISettings::OnSoundToggled(bool value) {
    // "Sound" is also the saved music flag: turning sound on lets music play again, as the music switch
    // allows.
    DataManager::SetSound(value);
    DataManager::SetMusic(value);
    // UpdateAudioStates is given no value, so both flags have to be stored before it runs.
    if (AudioManager* audio = FindAudioManager()) audio->UpdateAudioStates();
    ShowMusicRow();
}

void UISettings::OnMusicToggled(bool value) {
    SettingsKeys::SetMusicOn(value);
    if (AudioManager* audio = FindAudioManager()) audio->UpdateAudioStates();
}

void UISettings::OnHapticToggled(bool value) {
    DataManager::SetVibration(value);
    // The stored flag fills the switch the next time the panel is set up; this call passes the
    // choice to the haptics now.
    HapticManager::SetHapticsActive(value);
}

void UISettings::OnTurnSensitivitySliderValueChanged(float value) {
    // In memory only: the authored value is back at the next start.
    GameSettingsData::Instance().turnSensitivity = value;
    UpdateValueTexts();
}

void UISettings::OnMouseSensitivityChanged(float value) {
    SettingsKeys::SetMouseSensitivity(value);
    UpdateValueTexts();
}

void UISettings::OnFieldOfViewChanged(float value) {
    SettingsKeys::SetFieldOfView(value);
    UpdateValueTexts();
}

void UISettings::OnFullscreenToggled(bool value) {
    SettingsKeys::SetFullscreen(value);
    // Stored as well as applied, because UIManager sets the window from the stored value during
    // its set-up.
    engine::ui::DisplayMode::SetFullscreen(value);
}

void UISettings::OnVolumeChanged(float value) {
    SettingsKeys::SetVolume(value);
    // Read back from the store, so the mixer gets the same value that the label shows.
    ApplyVolume(SettingsKeys::Volume());
    UpdateValueTexts();
}

void UISettings::OnClickClose() {
    // Switching the object off leads to OnDisable, which closes the controls page too.
    Owner().SetActive(false);
}

void UISettings::OnClickUIScaleDown() {
    // Whole steps, so repeated presses land on 75 %, 80 %... and never drift.
    const float steps = std::round(SettingsKeys::UIScale() / kUIScaleStep);
    // With a step of 0.05, a scale of 0.80 is 16 steps, and one press down gives 15 steps, or
    // 0.75.
    SettingsKeys::SetUIScale((steps - 1) * kUIScaleStep);
    UpdateValueTexts();
}

void UISettings::OnClickUIScaleUp() {
    const float steps = std::round(SettingsKeys::UIScale() / kUIScaleStep);
    // A scale between steps is rounded before the step is added: with a step of 0.05, 0.78 counts
    // as 16 steps and goes up to 0.85.
    SettingsKeys::SetUIScale((steps + 1) * kUIScaleStep);
    UpdateValueTexts();
}

void UISettings::OnVSyncToggled(bool value) {
    SettingsKeys::SetVSync(value);
}

void UISettings::OnClickControls() {
    if (UISettingsControls* page = controls.Get()) page->Owner().SetActive(true);
}

}  // namespace game
