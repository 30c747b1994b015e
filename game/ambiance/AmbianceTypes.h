#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the ambiance controller, its data assets and the appliers.
void RegisterAmbianceTypes(engine::TypeRegistry& registry);

}  // namespace game
