#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the application shell's components.
void RegisterAppTypes(engine::TypeRegistry& registry);

}  // namespace game
