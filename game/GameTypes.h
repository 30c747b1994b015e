#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers every engine, toolkit and game type that the game's data names.
void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace game
