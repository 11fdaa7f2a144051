/*
 * Maps names to builder functions and lets later code add steps to a builder. Registering a name
 * again replaces the entire builder, along with steps added by Extend.
 */
#include "engine/core/Templates.h"

#include "engine/core/Log.h"

namespace engine {

void Templates::Register(std::string name, Builder builder) {
    if (_builders.contains(name)) Log::Warning("Template registered twice, the last one wins: " + name);
    _builders[std::move(name)] = std::move(builder);
}

bool Templates::Extend(std::string_view name, Builder after) {
    auto it = _builders.find(name);
    if (it == _builders.end() || !after) return false;
    // The old builder moves into the new one, so repeated calls nest: builder, first extension,
    // second extension.
    it->second = [first = std::move(it->second), after = std::move(after)](SceneObject& root) {
        first(root);
        after(root);
    };
    return true;
}

bool Templates::Has(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

const Templates::Builder* Templates::Find(std::string_view name) const {
    auto it = _builders.find(name);
    return it == _builders.end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, builder] : _builders) out.push_back(name);
    return out;
}

}  // namespace engine
