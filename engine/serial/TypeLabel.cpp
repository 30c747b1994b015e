/*
 * Picks a type's label by trying the component registry, then the asset registry, then the
 * demangled C++ name.
 */
#include "engine/serial/TypeLabel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/serial/TypeRegistry.h"

namespace engine {

std::string TypeLabel(const std::type_info& type) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const auto* c = registry.FindComponent(std::type_index(type))) return c->name;
    if (const auto* a = registry.FindAsset(std::type_index(type))) return a->name;
    int status = 0;
    // __cxa_demangle returns malloc'd memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    // Drops the 8 characters of the prefix: "engine::Button" becomes "Button".
    if (text.rfind("engine::", 0) == 0) text = text.substr(8);
    return text;
}

}  // namespace engine
