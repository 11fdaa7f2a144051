/*
 * Switches a single component on and off, runs its routines through the scheduler and finds its
 * type name. SetEnabled takes the same steps for one component that Engine takes for a whole tree,
 * and both go by the same flags to decide which callbacks are due.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
    // Runs in the destructor body, while _routines still exists.
    RoutineScheduler::ForgetOwner(_routines);
}

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

const std::string& Component::Name() const {
    return _owner->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_destroyed || _enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; Engine::ActivateTree reads it when the object
    // wakes.
    if (!_owner || !_owner->IsActive()) return;
    if (enabled && !_live) {
        if (!_created) {
            _created = true;
            Engine::SafeCall(*this, "OnCreate", [&] { OnCreate(); });
            // OnCreate may have disabled or destroyed this component, and then OnEnable must not
            // follow.
            if (_destroyed || !_enabled) return;
        }
        // Set before the callback, so code in OnEnable already sees the component as active.
        _live = true;
        Engine::Current().AwaitFirstFrame(*this);
        Engine::SafeCall(*this, "OnEnable", [&] { OnEnable(); });
    } else if (!enabled && _live) {
        _live = false;
        Engine::SafeCall(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed || !_owner || !_owner->IsActive()) {
        Log::Warning("Routine couldn't be started because the object is inactive",
                     _owner ? _owner->Name() : "");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().Routines().Stop(handle.id);
}

void Component::StopAllRoutines() {
    if (_routines.empty()) return;
    // The ids are copied first because stopping a routine may change _routines.
    std::vector<RoutineId> ids;
    ids.reserve(_routines.size());
    for (const RoutineEntry* entry : _routines) ids.push_back(entry->id);
    for (RoutineId id : ids) Engine::Current().Routines().Stop(id);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The buffer comes from malloc, hence free below, which accepts null. If demangling fails the
    // raw name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // "engine::CameraBrain" becomes "CameraBrain".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
