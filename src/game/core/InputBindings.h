#pragma once
#include <string>
#include <string_view>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace engine {
class ActionMap;
struct InputAction;
}  // namespace engine

namespace game {

// The game's actions on the engine's action map, and where the player's bindings are saved. Game code
// asks InputBindings::Pressed(InputBindings::Interact), never for a key.
//
// Each binding the player changed is saved under its own key: "KeyBinding_<Action>" holds a key name
// ("E", "LeftAlt", "F11") and "ButtonBinding_<Action>" a controller button ("South", "Start"). They are
// machine preferences (SettingsKeys::IsMachinePreference): the tutorial's wipe keeps them. At start a saved
// binding that names no key or button, or names an action the game does not have, is ignored with a
// warning naming its key; the default holds.
struct InputBindings {
    static inline const std::string MoveForward = "MoveForward";
    static inline const std::string MoveBack = "MoveBack";
    static inline const std::string MoveLeft = "MoveLeft";
    static inline const std::string MoveRight = "MoveRight";
    static inline const std::string Interact = "Interact";
    static inline const std::string Drop = "Drop";
    static inline const std::string Jump = "Jump";
    static inline const std::string OpenPack = "OpenPack";
    static inline const std::string PutOnShelf = "PutOnShelf";
    static inline const std::string RotatePiece = "RotatePiece";
    static inline const std::string Pause = "Pause";
    static inline const std::string CursorLock = "CursorLock";
    // The engine's own: the window's fullscreen switch and the debug console.
    static const std::string& Fullscreen();
    static const std::string& Console();

    static inline const std::string KeyBindingPrefix = "KeyBinding_";
    static inline const std::string ButtonBindingPrefix = "ButtonBinding_";
    static bool IsBindingKey(const std::string& key);

    // The current engine's map with the game's actions on it, their saved bindings read on first use;
    // null without an engine.
    static engine::ActionMap* Map();
    // Defines the game's actions at their defaults and puts the saved bindings over them.
    static void Load(engine::ActionMap& map);

    // Binds and saves (the swapped action too). Returns the swapped action's name, or empty.
    static std::string BindKey(const std::string& action, engine::KeyCode key);
    static std::string BindButton(const std::string& action, engine::GamepadButton button);
    // Every action back to its defaults; the saved bindings are deleted.
    static void ResetToDefaults();

    static bool Held(std::string_view action);
    static bool Pressed(std::string_view action);
    static bool Released(std::string_view action);

    // For texts that name the binding: "E", "Left Alt", "South button"; "none" when unbound.
    static std::string KeyLabel(std::string_view action);
    static std::string ButtonLabel(std::string_view action);
    static std::string KeyDisplayName(engine::KeyCode key);

private:
    static void Save(const engine::InputAction& action);
};

}  // namespace game
