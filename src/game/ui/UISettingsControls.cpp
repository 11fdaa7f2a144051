/*
 * Runs the wait for a new key or controller button and shows the result. A click enters Begin,
 * which stores the action in _action; Update then polls the input each frame until something goes
 * down, passes it to InputBindings and calls Finish. An empty _action means that no wait is open,
 * and _wantsButton tells which device an open one listens to. The static _capturing and
 * _endedFrame let IsCapturing answer without a pointer to the page. Refresh draws the rows, slider
 * and switch from the stored values.
 */
#include "game/ui/UISettingsControls.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InputBindings.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/ToggleButton.h"

namespace game {
namespace {

void SetButtonText(engine::ui::Button* button, const std::string& text) {
    if (!button) return;
    if (engine::ui::Text* label = button->Owner().FindInChildren<engine::ui::Text>(true)) label->text = text;
}

// Without a map, or for an action the map does not know, the action's own name stands in for its
// label.
std::string LabelOf(const std::string& action) {
    engine::ActionMap* map = InputBindings::Map();
    const engine::InputAction* a = map ? map->Find(action) : nullptr;
    return a ? a->label : action;
}

void SuspendPadNavigation(bool suspended) {
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) ui->SetGamepadCaptured(suspended);
}

}  // namespace

// Comparing frame numbers covers components that update later in the same frame: a wait that ends
// in frame 120 still counts in 120, but not in 121.
bool UISettingsControls::IsCapturing() {
    return _capturing.Get() || _endedFrame == engine::Time::FrameCount();
}

void UISettingsControls::OnEnable() {
    Refresh();
}

// Hiding the page in the middle of a wait cancels it, which also gives controller navigation back
// to the UI.
void UISettingsControls::OnDisable() {
    if (!_action.empty()) Finish("");
}

void UISettingsControls::OnDestroy() {
    // Frame numbers start again with the next scene's engine: the end of this page's last wait means
    // nothing there.
    _endedFrame = -1;
}

void UISettingsControls::Begin(const std::string& action, bool button) {
    // An open wait must end before its state is overwritten. Going from a button wait straight to
    // a key wait would set _wantsButton to false, and Finish would then leave navigation
    // suspended.
    if (!_action.empty()) Finish("");
    _action = action;
    _wantsButton = button;
    _capturing = this;
    // The button that ends the wait is the binding, not a press on the focused widget.
    if (button) SuspendPadNavigation(true);
    Refresh();
    SetStatus(std::string(button ? "Press a controller button for " : "Press a key for ") + LabelOf(action) +
              " (Escape cancels)");
}

void UISettingsControls::Finish(const std::string& status) {
    // Read _wantsButton before it is cleared below, and clear _action before Refresh, or the row
    // would go on showing its prompt instead of its binding.
    if (_wantsButton) SuspendPadNavigation(false);
    _action.clear();
    _wantsButton = false;
    // If another page has begun a wait since, that one stays registered.
    if (_capturing.Get() == this) _capturing = nullptr;
    _endedFrame = engine::Time::FrameCount();
    Refresh();
    SetStatus(status);
}

void UISettingsControls::OnClickKey(const std::string& action) {
    Begin(action, false);
}

void UISettingsControls::OnClickButton(const std::string& action) {
    Begin(action, true);
}

void UISettingsControls::Update() {
    // Bindings can also change outside this page; a new generation number is the sign to redraw,
    // even during a wait.
    if (engine::ActionMap* map = InputBindings::Map(); map && map->Generation() != _shownGeneration)
        Refresh();
    if (_action.empty()) return;
    engine::InputSystem* in = engine::Input::System();
    if (!in) return;
    // Escape is tested before the scans, so it cancels both kinds of wait and cannot itself be
    // bound here.
    if (in->GetKeyDown(engine::KeyCode::Escape)) {
        Finish("Nothing changed");
        return;
    }
    const std::string action = _action;
    if (_wantsButton) {
        // Value 0 is skipped. If two buttons go down in the same frame, the lower-numbered one is
        // bound and the other ignored.
        for (int b = 1; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (!in->GetButtonDown(button)) continue;
            // BindButton returns the action that took over the old button, or an empty string if
            // there was no swap. The labels are read after the call, so the message shows both new
            // bindings.
            const std::string swapped = InputBindings::BindButton(action, button);
            Finish(LabelOf(action) + ": " + InputBindings::ButtonLabel(action) +
                   (swapped.empty() ? ""
                                    : " (" + LabelOf(swapped) + " now uses " +
                                          InputBindings::ButtonLabel(swapped) + ")"));
            return;
        }
        return;
    }
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (!in->GetKeyDown(key)) continue;
        const std::string swapped = InputBindings::BindKey(action, key);
        Finish(LabelOf(action) + ": " + InputBindings::KeyLabel(action) +
               (swapped.empty()
                    ? ""
                    : " (" + LabelOf(swapped) + " now uses " + InputBindings::KeyLabel(swapped) + ")"));
        return;
    }
}

void UISettingsControls::OnClickReset() {
    // A wait left open would put the next key pressed over the fresh defaults.
    if (!_action.empty()) Finish("");
    InputBindings::ResetToDefaults();
    Refresh();
    SetStatus("Every key and button is back to its default");
}

void UISettingsControls::OnClickClose() {
    Owner().SetActive(false);
}

void UISettingsControls::OnPadLookChanged(float value) {
    SettingsKeys::SetGamepadLookSensitivity(value);
    Refresh();
}

void UISettingsControls::OnInvertToggled(bool value) {
    SettingsKeys::SetGamepadInvertY(value);
}

void UISettingsControls::SetStatus(const std::string& status) {
    if (engine::ui::Text* t = statusText.Get()) t->text = status;
}

void UISettingsControls::Refresh() {
    engine::ActionMap* map = InputBindings::Map();
    if (map) _shownGeneration = map->Generation();
    for (const Row& row : rows) {
        const bool waiting = row.action == _action;
        SetButtonText(row.keyButton.Get(),
                      waiting && !_wantsButton ? "press a key" : InputBindings::KeyLabel(row.action));
        SetButtonText(row.padButton.Get(),
                      waiting && _wantsButton ? "press a button" : InputBindings::ButtonLabel(row.action));
    }
    // OnPadLookChanged calls Refresh, so the slider is set silently to keep the two from calling
    // each other.
    if (engine::ui::Slider* s = padLookSlider.Get())
        s->SetValueWithoutNotify(SettingsKeys::GamepadLookSensitivity());
    if (engine::ui::Text* t = padLookValueText.Get()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.0f", SettingsKeys::GamepadLookSensitivity());
        t->text = buf;
    }
    if (ToggleButton* t = invertToggle.Get(); t && t->value != SettingsKeys::GamepadInvertY())
        t->SetValue(SettingsKeys::GamepadInvertY());
}

}  // namespace game
