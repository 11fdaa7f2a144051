/*
 * Keeps a character's named parameters in a flat list that is searched linearly by name. Whatever
 * its type, a value is stored as a float, and the declared type decides which setters and getters
 * may touch it. Writers go through the typed Find, which can log a warning, while readers use the
 * const Find and silently get zero or false on a missing name or wrong type. A trigger passes from
 * SetTrigger to ConsumeTrigger, which clears it as it reports it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Animator::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
    for (auto& p : _parameters)
        if (p.name == name) {
            // Only the type is replaced here, so a value that was set before a second declaration
            // survives it.
            p.type = type;
            return;
        }
    // A trigger starts clear whatever default was passed.
    _parameters.push_back(
        {std::string(name), type, type == AnimatorParameterType::Trigger ? 0.0f : defaultValue});
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const auto& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// With warn set, a missing name is logged once and then remembered in _warned, but a type mismatch
// is logged on every write. Both return null, so the caller writes nothing.
Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type, bool warn) {
    for (auto& p : _parameters)
        if (p.name == name) {
            if (p.type == type) return &p;
            if (warn)
                Log::Warning("Parameter '" + std::string(name) + "' is not of the type written", Name());
            return nullptr;
        }
    if (warn && std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.", Name());
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    // NaN and both infinities are refused, and the previous value stays.
    if (!std::isfinite(value)) {
        Log::Warning("Parameter '" + std::string(name) + "' ignored a value that is not a number", Name());
        return;
    }
    if (Parameter* p = Find(name, AnimatorParameterType::Float, true)) p->value = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly only up to 16777216; 16777217 would read back as
    // 16777216.
    if (Parameter* p = Find(name, AnimatorParameterType::Int, true)) p->value = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Bool, true)) p->value = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, true)) p->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, true)) p->value = 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Bool && p->value != 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    // No warning here, since a rig polls its trigger on every advance and the parameter may not be
    // declared.
    Parameter* p = Find(name, AnimatorParameterType::Trigger, false);
    if (!p || p->value == 0.0f) return false;
    p->value = 0.0f;
    return true;
}

}  // namespace engine
