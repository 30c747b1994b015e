#include "game/track/AmbiancePrefabSpawner.h"

#include "engine/math/Random.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

void AmbiancePrefabSpawner::Visit(engine::FieldVisitor& v) {
    PrefabSpawner::Visit(v);
    engine::Field(v, "prefabId", prefabId);
}

void AmbiancePrefabSpawner::ApplySpecialPrefab(engine::Transform* entryPrefab, const glm::vec3& offsetMin,
                                               const glm::vec3& offsetMax) {
    if (instance && entryPrefab == prefab.Get()) return;  // same prop: it stays where it is
    Clean();
    prefab = entryPrefab;
    // One draw for all three axes: the offset lies on the segment.
    const float r = engine::Random::Shared().NextFloat(0.0f, 1.0f);
    const glm::vec3 offset = offsetMin + r * (offsetMax - offsetMin);
    Spawn();
    if (engine::Transform* copy = instance.Get()) copy->SetLocalPosition(offset);
}

}  // namespace game
