#pragma once

namespace engine {

class TypeRegistry;

// Registers every engine component and data-asset type under the names that
// templates and scenes use. Safe to call more than once.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
