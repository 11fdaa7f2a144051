/*
 * Keeps the list of option containers and the console's open or closed state, and moves the cursor
 * lock along with that state. Advance turns a key press into Toggle, which goes through
 * SetVisible, so the cursor is handled in one place. Until Initialize has run, key presses are
 * ignored and SetVisible treats a request to open as a request to close.
 */
#include "engine/services/DebugConsole.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"

namespace engine {

DebugConsole* DebugConsole::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Service<DebugConsole>() : nullptr;
}

DebugConsole& DebugConsole::Ensure(Engine& engine) {
    if (auto* existing = engine.Service<DebugConsole>()) return *existing;
    return engine.AddService(std::make_unique<DebugConsole>());
}

void DebugConsole::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Log::Info("Debug console ready (F1 or ` opens it)");
}

// Null and already added containers are dropped, so a container is listed once and a single
// removal takes it out.
void DebugConsole::AddOptionContainer(std::shared_ptr<OptionsContainer> container) {
    if (!container) return;
    if (std::find(_containers.begin(), _containers.end(), container) != _containers.end()) return;
    _containers.push_back(std::move(container));
}

void DebugConsole::RemoveOptionContainer(const OptionsContainer& container) {
    std::erase_if(_containers, [&](const auto& c) { return c.get() == &container; });
}

OptionsContainer* DebugConsole::ContainerOf(const std::string& itemName) const {
    for (const auto& c : _containers)
        if (c->Find(itemName)) return c.get();
    return nullptr;
}

void DebugConsole::SetVisible(bool visible) {
    visible = visible && _initialized;
    // An unchanged state must leave here: a second open would find the cursor already free and
    // overwrite the remembered lock with false, so closing would not restore it.
    if (visible == _visible) return;
    _visible = visible;
    // The first-person look keeps the cursor locked; the console needs a pointer.
    if (_visible) {
        _restoreCursorLock = Input::CursorLockState() == CursorLockMode::Locked;
        if (_restoreCursorLock) Input::SetCursorLockState(CursorLockMode::None);
    } else if (_restoreCursorLock) {
        Input::SetCursorLockState(CursorLockMode::Locked);
        _restoreCursorLock = false;
    }
}

void DebugConsole::Advance(float /*dt*/, float /*unscaledDt*/) {
    if (!_initialized) return;
    if (ActionMap* map = ActionMap::Current(); map && map->Pressed(ActionMap::Console)) Toggle();
}

}  // namespace engine
