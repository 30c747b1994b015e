#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/ambiance/AmbianceSubscription.h"
#include "game/track/PrefabSpawner.h"

namespace game {

// A prop that the current ambiance chooses by id. It spawns nothing by
// itself: at creation it listens to the ambiance controller and takes the
// prop the current ambiance names for prefabId. Without a controller it
// stays empty.
//   {"type": "AmbiancePrefabSpawner", "prefabId": "roadside_l"}
class AmbiancePrefabSpawner : public PrefabSpawner {
public:
    AmbiancePrefabSpawner() = default;
    AmbiancePrefabSpawner(const AmbiancePrefabSpawner& other) : PrefabSpawner(other), prefabId(other.prefabId) {}

    void Visit(engine::FieldVisitor& v) override;

    // Takes the current ambiance's entry for prefabId; no entry changes nothing.
    void OnAmbianceChange();

    // The ambiance's entry for prefabId: a new template is spawned at an
    // offset drawn on the segment [offsetMin, offsetMax]; the same template
    // keeps the prop where it is.
    void ApplySpecialPrefab(engine::Transform* entryPrefab, const glm::vec3& offsetMin, const glm::vec3& offsetMax);

    // Pool hooks: given back with its section, and handed out again with
    // the prop of the ambiance current by then (a fresh offset too).
    void OnRelease() override;
    void OnReset() override;

    // Designer field.
    std::string prefabId;

protected:
    void CreationSpawn() override;
    void OnDestroy() override;

private:
    AmbianceSubscription subscription_;
    bool released_ = false;  // waiting in its pool: ambiance changes wait too
};

}  // namespace game
