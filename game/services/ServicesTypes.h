#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The game's service components: analytics and the desktop's ad overlay.
void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
