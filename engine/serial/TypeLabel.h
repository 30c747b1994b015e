#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A readable name for a type in messages: its registered name, else its C++ name.
std::string TypeLabel(const std::type_info& type);

}  // namespace engine
