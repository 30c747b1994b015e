#pragma once

namespace engine {

class TypeRegistry;

// Registers the audio components and assets by their data names.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
