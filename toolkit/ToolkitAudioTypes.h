#pragma once

namespace engine {
class TypeRegistry;
}

namespace toolkit {

// Registers the sound, effect and haptics types.
void RegisterToolkitAudioTypes(engine::TypeRegistry& registry);

}  // namespace toolkit
