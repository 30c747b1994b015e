#include "toolkit/util/UniqueInstance.h"

#include "engine/serial/TypeLabel.h"

namespace toolkit::detail {

std::string ShortTypeName(const std::type_info& type) {
    std::string name = engine::TypeLabel(type);
    // Registered names have no namespace; C++ names do.
    const std::size_t templateStart = name.find('<');
    const std::size_t colons = name.rfind("::", templateStart);
    if (colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

}  // namespace toolkit::detail
