#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

// The prop an ambiance puts on the spawners of one id, at a local position
// drawn on the segment [offsetMin, offsetMax].
struct SpecialPrefabDef {
    std::string id;  // the spawner's prefabId
    engine::Ref<engine::Transform> prefab;
    glm::vec3 offsetMin{0.0f};
    glm::vec3 offsetMax{0.0f};

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "id", id);
        engine::Field(v, "prefab", prefab);
        engine::Field(v, "offsetMin", offsetMin);
        engine::Field(v, "offsetMax", offsetMax);
    }
};

}  // namespace game
