#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the debug panel, its toggle and the frame counter by their data names.
void RegisterDebugTypes(engine::TypeRegistry& registry);

}  // namespace game
