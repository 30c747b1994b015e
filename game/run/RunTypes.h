#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the run's components and data assets.
void RegisterRunTypes(engine::TypeRegistry& registry);

}  // namespace game
