/*
 * Turns named actions into tests on keys and controller buttons, so calling code need not know
 * which input is bound. The bindings sit in one vector that is searched by name or by input, and
 * each write to them raises a generation counter that displays can compare. Held, Pressed and
 * Released look up the action, then read the held and edge state that InputSystem::PollEvents
 * built for this frame, so they are meaningful only after that poll.
 */
#include "engine/input/ActionMap.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The result can still be null, when no engine is current or it has no input service, so callers
// test it before reading.
const InputSystem* Resolve(const InputSystem* input) {
    return input ? input : Input::System();
}

}  // namespace

ActionMap::ActionMap() {
    Define(Fullscreen, "Fullscreen on or off", KeyCode::F11, KeyCode::None, GamepadButton::None);
    Define(Console, "Debug console", KeyCode::F1, KeyCode::BackQuote, GamepadButton::None);
}

ActionMap* ActionMap::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &Ensure(*engine) : nullptr;
}

// Creates the map on first use; later calls return the same one with the player's bindings intact.
ActionMap& ActionMap::Ensure(Engine& engine) {
    if (auto* existing = engine.Service<ActionMap>()) return *existing;
    return engine.AddService(std::make_unique<ActionMap>());
}

void ActionMap::Define(std::string name, std::string label, KeyCode key, KeyCode altKey,
                       GamepadButton button) {
    InputAction action;
    action.name = std::move(name);
    action.label = std::move(label);
    action.key = action.defaultKey = key;
    action.altKey = action.defaultAltKey = altKey;
    action.button = action.defaultButton = button;
    // Replacing in place keeps the action's position in the list but drops any binding the player
    // had made, since the new entry starts from its defaults.
    if (InputAction* existing = FindMutable(action.name))
        *existing = std::move(action);
    else
        _actions.push_back(std::move(action));
    ++_generation;
}

// The pointer leads into the vector, so a later Define that appends an action can leave it
// dangling.
const InputAction* ActionMap::Find(std::string_view name) const {
    for (const InputAction& a : _actions)
        if (a.name == name) return &a;
    return nullptr;
}

InputAction* ActionMap::FindMutable(std::string_view name) {
    for (InputAction& a : _actions)
        if (a.name == name) return &a;
    return nullptr;
}

// Example: with Interact on E and Jump on Space, binding Interact to Space gives Jump E and
// returns "Jump". Binding Console to its own second key, backquote, makes that the first key,
// empties the second and leaves F1 unbound, with an empty result.
std::string ActionMap::BindKey(std::string_view name, KeyCode key) {
    InputAction* action = FindMutable(name);
    if (!action || key == KeyCode::None || key >= KeyCode::Count) return {};
    if (action->key == key) return {};
    const KeyCode old = action->key;
    // A second key that becomes the first is not kept twice.
    if (action->altKey == key) action->altKey = KeyCode::None;
    std::string swapped;
    for (InputAction& other : _actions) {
        if (&other == action) continue;
        if (other.key == key) {
            other.key = old;
            swapped = other.name;
        } else if (other.altKey == key) {
            // The old key may already be the other action's first key; it is then left empty
            // rather than listed twice.
            other.altKey = old == other.key ? KeyCode::None : old;
            swapped = other.name;
        }
    }
    action->key = key;
    ++_generation;
    return swapped;
}

std::string ActionMap::BindButton(std::string_view name, GamepadButton button) {
    InputAction* action = FindMutable(name);
    if (!action || button == GamepadButton::None || button >= GamepadButton::Count) return {};
    if (action->button == button) return {};
    // This may be None: giving Fullscreen, which starts without a button, one that another action
    // uses leaves that action with no button.
    const GamepadButton old = action->button;
    std::string swapped;
    for (InputAction& other : _actions) {
        if (&other == action || other.button != button) continue;
        other.button = old;
        swapped = other.name;
    }
    action->button = button;
    ++_generation;
    return swapped;
}

void ActionMap::ResetToDefaults() {
    for (InputAction& a : _actions) {
        a.key = a.defaultKey;
        a.altKey = a.defaultAltKey;
        a.button = a.defaultButton;
    }
    ++_generation;
}

const InputAction* ActionMap::ActionOfKey(KeyCode key) const {
    // Empty slots hold None, so without this test None would match the first action lacking a
    // second key, such as Fullscreen.
    if (key == KeyCode::None) return nullptr;
    for (const InputAction& a : _actions)
        if (a.key == key || a.altKey == key) return &a;
    return nullptr;
}

const InputAction* ActionMap::ActionOfButton(GamepadButton button) const {
    if (button == GamepadButton::None) return nullptr;
    for (const InputAction& a : _actions)
        if (a.button == button) return &a;
    return nullptr;
}

bool ActionMap::IsKeyOf(std::string_view name, KeyCode key) const {
    const InputAction* a = Find(name);
    return a && key != KeyCode::None && (a->key == key || a->altKey == key);
}

bool ActionMap::Held(std::string_view name, const InputSystem* input, bool buttons) const {
    const InputAction* a = Find(name);
    const InputSystem* in = Resolve(input);
    if (!a || !in) return false;
    // An unbound slot needs no test of its own: InputSystem refuses events for None, so None reads
    // as not held.
    return in->GetKey(a->key) || in->GetKey(a->altKey) || (buttons && in->GetButton(a->button));
}

// Treats all inputs of an action as one switch. With F1 already held, pressing backquote does not
// count as a new press of Console; both going down in the same frame count as one.
bool ActionMap::Pressed(std::string_view name, const InputSystem* input, bool buttons) const {
    const InputAction* a = Find(name);
    const InputSystem* in = Resolve(input);
    if (!a || !in) return false;
    bool down = false, heldBefore = false;
    auto look = [&](bool wentDown, bool held) {
        down = down || wentDown;
        // An input that is held without having gone down this frame was held from an earlier one.
        heldBefore = heldBefore || (held && !wentDown);
    };
    look(in->GetKeyDown(a->key), in->GetKey(a->key));
    look(in->GetKeyDown(a->altKey), in->GetKey(a->altKey));
    if (buttons) look(in->GetButtonDown(a->button), in->GetButton(a->button));
    return down && !heldBefore;
}

bool ActionMap::Released(std::string_view name, const InputSystem* input, bool buttons) const {
    const InputAction* a = Find(name);
    const InputSystem* in = Resolve(input);
    if (!a || !in) return false;
    // A button let go while it drove a screen still ends what it held before (a hold to interact).
    const bool up = in->GetKeyUp(a->key) || in->GetKeyUp(a->altKey) || in->GetButtonUp(a->button);
    // With two inputs down, letting go of the first reports nothing; the action ends when the last
    // one goes up.
    return up && !Held(name, in, buttons);
}

}  // namespace engine
