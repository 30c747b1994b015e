#pragma once

namespace engine {

class TypeRegistry;

// Registers every interface component type by its data name.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
