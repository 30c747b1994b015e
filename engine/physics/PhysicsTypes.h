#pragma once

namespace engine {

class TypeRegistry;

// Registers the physics components under the names templates use.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
