#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the track elements: pickups, zones, gates, slot machines, the finish.
void RegisterTrackTypes(engine::TypeRegistry& registry);

}  // namespace game
