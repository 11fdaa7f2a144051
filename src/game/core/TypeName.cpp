/*
 * Turns runtime type information into a short readable class name, falling back to the raw name if
 * demangling fails.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Strip namespaces but keep template arguments intact.
    const auto angle = name.find('<');
    // Searching back from '<' makes "game::Box<game::Item>" become "Box<game::Item>".
    const auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
