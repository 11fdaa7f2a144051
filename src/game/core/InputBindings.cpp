/*
 * Puts the game's actions on the engine's action map and keeps the player's changes to them in the
 * preference store. The queries, labels and rebinding calls reach the map through Map(), which
 * loads definitions and saved bindings the first time it meets a map without them. Rebinding
 * changes the map first and then saves the result, key and controller button under separate
 * preference keys. Without a map, queries return false, labels read "none" and rebinding does
 * nothing.
 */
#include "game/core/InputBindings.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/ui/UiSystem.h"

namespace game {
namespace {

using engine::GamepadButton;
using engine::KeyCode;

// True only when something follows the prefix: "KeyBinding_Jump" passes, a bare "KeyBinding_" does
// not, so the action name cut out later is never empty.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Each line gives the action's name, its label, the main key, the second key and the controller
// button. The name is also the tail of the preference key, so renaming an action orphans the
// bindings players have saved for it.
void DefineGameActions(engine::ActionMap& map) {
    using B = InputBindings;
    map.Define(B::MoveForward, "Move forward", KeyCode::W, KeyCode::UpArrow, GamepadButton::None);
    map.Define(B::MoveBack, "Move back", KeyCode::S, KeyCode::DownArrow, GamepadButton::None);
    map.Define(B::MoveLeft, "Move left", KeyCode::A, KeyCode::LeftArrow, GamepadButton::None);
    map.Define(B::MoveRight, "Move right", KeyCode::D, KeyCode::RightArrow, GamepadButton::None);
    map.Define(B::Interact, "Interact", KeyCode::E, KeyCode::None, GamepadButton::South);
    map.Define(B::Drop, "Drop", KeyCode::G, KeyCode::None, GamepadButton::East);
    map.Define(B::Jump, "Jump", KeyCode::Space, KeyCode::None, GamepadButton::North);
    map.Define(B::OpenPack, "Open or close the pack", KeyCode::Q, KeyCode::None, GamepadButton::West);
    map.Define(B::PutOnShelf, "Shelve / place the piece", KeyCode::F, KeyCode::None,
               GamepadButton::RightShoulder);
    map.Define(B::RotatePiece, "Turn the piece", KeyCode::R, KeyCode::None, GamepadButton::LeftShoulder);
    map.Define(B::Pause, "Pause menu", KeyCode::Escape, KeyCode::None, GamepadButton::Start);
    map.Define(B::CursorLock, "Lock or free the cursor", KeyCode::LeftAlt, KeyCode::None,
               GamepadButton::None);
}

// The saved value under a binding key as text; anything else stored there names nothing.
std::optional<std::string> SavedText(const engine::PreferenceStore& prefs, const std::string& key) {
    // Absent and wrongly typed values stay distinct here: no value for the first, empty text for
    // the second.
    const auto stored = prefs.Stored(key);
    if (!stored) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*stored)) return *text;
    return std::string();
}

// While the controller drives a screen its buttons are the screen's; the pause button stays the pause
// button, so it closes the menu it opened.
bool ButtonsPlay(std::string_view action) {
    if (action == InputBindings::Pause) return true;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    // Without a UI system no screen can claim the buttons, so they belong to play.
    return !ui || !ui->GamepadNavigation();
}

}  // namespace

const std::string& InputBindings::Fullscreen() {
    return engine::ActionMap::Fullscreen;
}

const std::string& InputBindings::Console() {
    return engine::ActionMap::Console;
}

bool InputBindings::IsBindingKey(const std::string& key) {
    return StartsWith(key, KeyBindingPrefix) || StartsWith(key, ButtonBindingPrefix);
}

engine::ActionMap* InputBindings::Map() {
    engine::ActionMap* map = engine::ActionMap::Current();
    // Interact serves as the mark that the game's actions are defined. If it were dropped from
    // DefineGameActions, every call would load again and put the saved bindings back over the
    // current ones.
    if (map && !map->Find(Interact)) Load(*map);
    return map;
}

// The definitions must come first: a saved binding is accepted only if its action is found on the
// map, and the defaults stay wherever nothing valid is saved. Without an engine there are no
// preferences to read, so the defaults are all that is set.
void InputBindings::Load(engine::ActionMap& map) {
    DefineGameActions(map);
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    const engine::PreferenceStore& prefs = engine::Prefs(*engine);
    for (const std::string& key : prefs.Keys()) {
        const bool isKey = StartsWith(key, KeyBindingPrefix);
        if (!isKey && !StartsWith(key, ButtonBindingPrefix)) continue;
        // The prefix that matched decides the cut: "KeyBinding_Jump" loses 11 characters and
        // "ButtonBinding_Jump" loses 14, both leaving "Jump".
        const std::string action = key.substr((isKey ? KeyBindingPrefix : ButtonBindingPrefix).size());
        const engine::InputAction* known = map.Find(action);
        if (!known) {
            engine::Log::Warning("Saved binding " + key + " is for no action of the game; ignored");
            continue;
        }
        const std::string value = SavedText(prefs, key).value_or("");
        if (isKey) {
            const auto code = engine::KeyCodeFromName(value);
            if (!code || *code == KeyCode::None) {
                engine::Log::Warning("Saved binding " + key + " names no key (\"" + value + "\"); " +
                                     engine::KeyCodeName(known->key) + " holds");
                continue;
            }
            // Binds on the map directly. The class's own BindKey would also write to the
            // preferences that are being read here.
            map.BindKey(action, *code);
        } else {
            const auto button = engine::GamepadButtonFromName(value);
            if (!button) {
                engine::Log::Warning("Saved binding " + key + " names no controller button (\"" + value +
                                     "\"); " + engine::GamepadButtonName(known->button) + " holds");
                continue;
            }
            map.BindButton(action, *button);
        }
    }
}

void InputBindings::Save(const engine::InputAction& action) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::PreferenceStore& prefs = engine::Prefs(*engine);
    // Only what differs from the defaults is kept, so a changed default reaches players who never chose.
    const std::string keyKey = KeyBindingPrefix + action.name;
    // With Jump on its default Space the entry "KeyBinding_Jump" is deleted; moved to F11, the
    // entry holds "F11".
    if (action.key == action.defaultKey)
        prefs.DeleteKey(keyKey);
    else
        prefs.SetString(keyKey, engine::KeyCodeName(action.key));
    // The button is compared on its own, so an action can have a saved key and a default button,
    // or the reverse.
    const std::string buttonKey = ButtonBindingPrefix + action.name;
    if (action.button == action.defaultButton)
        prefs.DeleteKey(buttonKey);
    else
        prefs.SetString(buttonKey, engine::GamepadButtonName(action.button));
}

// If the key belonged to another action, the map changes that one too and returns its name. Both
// are saved, because otherwise the other action would come back with its earlier key after a
// restart.
std::string InputBindings::BindKey(const std::string& action, KeyCode key) {
    engine::ActionMap* map = Map();
    if (!map) return {};
    const std::string swapped = map->BindKey(action, key);
    if (const engine::InputAction* a = map->Find(action)) Save(*a);
    if (const engine::InputAction* b = map->Find(swapped)) Save(*b);
    return swapped;
}

std::string InputBindings::BindButton(const std::string& action, GamepadButton button) {
    engine::ActionMap* map = Map();
    if (!map) return {};
    // The same exchange as for keys: the action that gave way is saved along with the one that was
    // bound.
    const std::string swapped = map->BindButton(action, button);
    if (const engine::InputAction* a = map->Find(action)) Save(*a);
    if (const engine::InputAction* b = map->Find(swapped)) Save(*b);
    return swapped;
}

void InputBindings::ResetToDefaults() {
    engine::ActionMap* map = Map();
    if (!map) return;
    map->ResetToDefaults();
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        engine::PreferenceStore& prefs = engine::Prefs(*engine);
        // Goes by prefix rather than by the list of actions, so entries for actions the game no
        // longer has are removed as well.
        for (const std::string& key : prefs.Keys())
            if (IsBindingKey(key)) prefs.DeleteKey(key);
    }
}

bool InputBindings::Held(std::string_view action) {
    engine::ActionMap* map = Map();
    // The last argument tells the map whether controller buttons count for this action at the
    // moment; it is worked out anew on each query, so a screen opening or closing takes effect at
    // once.
    return map && map->Held(action, nullptr, ButtonsPlay(action));
}

bool InputBindings::Pressed(std::string_view action) {
    engine::ActionMap* map = Map();
    return map && map->Pressed(action, nullptr, ButtonsPlay(action));
}

bool InputBindings::Released(std::string_view action) {
    engine::ActionMap* map = Map();
    return map && map->Released(action, nullptr, ButtonsPlay(action));
}

std::string InputBindings::KeyDisplayName(KeyCode key) {
    if (key == KeyCode::None) return "none";
    // Relies on the ten digit codes being consecutive: Alpha7 lies 7 above Alpha0, and '0' + 7 is
    // '7'.
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + (int(key) - int(KeyCode::Alpha0))));
    switch (key) {
        case KeyCode::UpArrow:
            return "\u2191";
        case KeyCode::DownArrow:
            return "\u2193";
        case KeyCode::LeftArrow:
            return "\u2190";
        case KeyCode::RightArrow:
            return "\u2192";
        case KeyCode::BackQuote:
            return "`";
        default:
            break;
    }
    // "LeftAlt" reads "Left Alt", "PageUp" "Page Up".
    const std::string name = engine::KeyCodeName(key);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A space goes in only where a capital follows a small letter, so "F11" stays whole. The
        // casts to unsigned char matter because the character tests are undefined for negative
        // values.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += name[i];
    }
    return out;
}

std::string InputBindings::KeyLabel(std::string_view action) {
    engine::ActionMap* map = Map();
    const engine::InputAction* a = map ? map->Find(action) : nullptr;
    if (!a) return "none";
    std::string label = KeyDisplayName(a->key);
    if (a->altKey != KeyCode::None) label += " / " + KeyDisplayName(a->altKey);
    return label;
}

std::string InputBindings::ButtonLabel(std::string_view action) {
    engine::ActionMap* map = Map();
    const engine::InputAction* a = map ? map->Find(action) : nullptr;
    // An unknown action and a missing map both give "none".
    return a ? engine::GamepadButtonLabel(a->button) : "none";
}

}  // namespace game
