#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the game's screens and their widgets by their data names.
void RegisterUiScreenTypes(engine::TypeRegistry& registry);

}  // namespace game
