#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the character's components and the camera rig.
void RegisterPlayerTypes(engine::TypeRegistry& registry);

}  // namespace game
