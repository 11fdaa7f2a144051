#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Engine;
class InputSystem;

// One thing the player does, with the key, a second key and the controller button that do it.
struct InputAction {
    std::string name;   // code name, also the saved name: "Interact"
    std::string label;  // what the controls page shows: "Interact"
    KeyCode key = KeyCode::None;
    KeyCode altKey = KeyCode::None;
    GamepadButton button = GamepadButton::None;
    KeyCode defaultKey = KeyCode::None;
    KeyCode defaultAltKey = KeyCode::None;
    GamepadButton defaultButton = GamepadButton::None;
};

// The table between devices and actions. Code asks whether an action is held or went down; which key or
// button that means is the player's choice. One key and one button serve one action at most: binding
// one that another action uses hands that action the old binding of this one (a swap).
//
// The engine's own actions, "Fullscreen" (F11) and "Console" (F1 or the backquote key), are defined from
// the start; the game adds its own.
class ActionMap : public EngineService {
public:
    static inline const std::string Fullscreen = "Fullscreen";
    static inline const std::string Console = "Console";

    ActionMap();
    const char* ServiceName() const override { return "Actions"; }

    // The current engine's map, or null without an engine.
    static ActionMap* Current();
    static ActionMap& Ensure(Engine& engine);

    // Adds an action bound to its defaults; defining a name again replaces it.
    void Define(std::string name, std::string label, KeyCode key, KeyCode altKey, GamepadButton button);
    const std::vector<InputAction>& Actions() const { return _actions; }
    const InputAction* Find(std::string_view name) const;

    // Binds, swapping with the action that had the key or button. Returns the name of that action (empty
    // when none had it, or when the action is unknown or the binding is None).
    std::string BindKey(std::string_view action, KeyCode key);
    std::string BindButton(std::string_view action, GamepadButton button);
    void ResetToDefaults();
    // Bumped by every change of a binding, so labels showing them are redone.
    unsigned Generation() const { return _generation; }

    // The action whose key (or second key) this is, or null.
    const InputAction* ActionOfKey(KeyCode key) const;
    const InputAction* ActionOfButton(GamepadButton button) const;

    // Read against the given input, or the current engine's; without `buttons` the controller is left out
    // (while it drives a screen instead).
    bool Held(std::string_view action, const InputSystem* input = nullptr, bool buttons = true) const;
    // Went down this frame, with none of its other inputs already held.
    bool Pressed(std::string_view action, const InputSystem* input = nullptr, bool buttons = true) const;
    // Went up this frame and none of its inputs is still held.
    bool Released(std::string_view action, const InputSystem* input = nullptr, bool buttons = true) const;
    bool IsKeyOf(std::string_view action, KeyCode key) const;

private:
    InputAction* FindMutable(std::string_view name);
    std::vector<InputAction> _actions;
    unsigned _generation = 0;
};

}  // namespace engine
