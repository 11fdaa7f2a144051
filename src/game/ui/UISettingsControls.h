#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class ToggleButton;

// The controls page of the settings: each action with its key and its controller button. Choosing one
// waits for the next key (or button); Escape cancels. A key or button another action uses swaps with it
// (InputBindings), "Reset to defaults" puts every default back; each change is saved at once. The page
// also holds the right stick's look sensitivity and its invert switch.
class UISettingsControls : public engine::Component {
public:
    struct Row {
        std::string action;
        engine::Ref<engine::ui::Button> keyButton;
        engine::Ref<engine::ui::Button> padButton;
    };
    std::vector<Row> rows;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::Slider> padLookSlider;
    engine::Ref<engine::ui::Text> padLookValueText;
    engine::Ref<ToggleButton> invertToggle;

    // Whether a binding is being waited for, or its wait ended this frame (so the key that ended it does
    // nothing else: Escape closes no menu).
    static bool IsCapturing();
    const std::string& CapturingAction() const { return _action; }
    bool IsWaitingForButton() const { return !_action.empty() && _wantsButton; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnClickKey(const std::string& action);
    void OnClickButton(const std::string& action);
    void OnClickReset();
    void OnClickClose();
    void OnPadLookChanged(float value);
    void OnInvertToggled(bool value);

    // Shows the bindings and settings as they are now.
    void Refresh();

private:
    void Begin(const std::string& action, bool button);
    void Finish(const std::string& status);
    void SetStatus(const std::string& status);

    std::string _action;
    bool _wantsButton = false;
    unsigned _shownGeneration = ~0u;
    static inline engine::Ref<UISettingsControls> _capturing;
    static inline std::int64_t _endedFrame = -1;
};

}  // namespace game
