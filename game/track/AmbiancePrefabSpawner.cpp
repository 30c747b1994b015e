#include "game/track/AmbiancePrefabSpawner.h"

#include "engine/math/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ambiance/AmbianceController.h"

namespace game {

void AmbiancePrefabSpawner::Visit(engine::FieldVisitor& v) {
    PrefabSpawner::Visit(v);
    engine::Field(v, "prefabId", prefabId);
}

void AmbiancePrefabSpawner::CreationSpawn() {
    if (!subscription_.Attach(this, [this] { OnAmbianceChange(); })) return;
    OnAmbianceChange();
}

void AmbiancePrefabSpawner::OnDestroy() { subscription_.Detach(); }

void AmbiancePrefabSpawner::OnAmbianceChange() {
    if (released_) return;
    AmbianceController* controller = AmbianceController::Instance();
    const AmbianceDef* ambiance = controller ? controller->CurrentAmbianceToUse().get() : nullptr;
    if (!ambiance) return;
    const SpecialPrefabDef* entry = ambiance->GetSpecialPrefab(prefabId);
    if (!entry) return;  // a prop of an earlier ambiance stays
    ApplySpecialPrefab(entry->prefab.Get(), entry->offsetMin, entry->offsetMax);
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

void AmbiancePrefabSpawner::OnRelease() {
    Clean();
    released_ = true;
}

void AmbiancePrefabSpawner::OnReset() {
    // Not the template kept from an earlier ambiance: the one current now.
    released_ = false;
    if (!subscription_.Attached() && !subscription_.Attach(this, [this] { OnAmbianceChange(); })) return;
    OnAmbianceChange();
}

}  // namespace game
