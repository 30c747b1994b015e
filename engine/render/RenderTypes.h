#pragma once

namespace engine {

class TypeRegistry;

// Registers every render component and asset type by its data name.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
