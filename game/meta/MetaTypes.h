#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the meta game's data assets.
void RegisterMetaTypes(engine::TypeRegistry& registry);

}  // namespace game
