#pragma once
#include <string>
#include <typeinfo>

namespace game {

// The class name as the runtime prints it, without namespaces ("GameManager").
std::string ShortTypeName(const std::type_info& type);

}  // namespace game
