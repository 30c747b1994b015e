#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/track/PrefabSpawner.h"

namespace game {

// A prop that the current ambiance chooses by id. It spawns nothing by
// itself: it waits for the ambiance to name its template. While the game has
// no ambiance controller it stays empty.
class AmbiancePrefabSpawner : public PrefabSpawner {
public:
    AmbiancePrefabSpawner() = default;
    AmbiancePrefabSpawner(const AmbiancePrefabSpawner& other) : PrefabSpawner(other), prefabId(other.prefabId) {}

    void Visit(engine::FieldVisitor& v) override;

    // The ambiance's entry for prefabId: a new template is spawned at an
    // offset drawn on the segment [offsetMin, offsetMax]; the same template
    // keeps the prop where it is.
    void ApplySpecialPrefab(engine::Transform* entryPrefab, const glm::vec3& offsetMin, const glm::vec3& offsetMax);

    // Designer field.
    std::string prefabId;

protected:
    void CreationSpawn() override {}
};

}  // namespace game
