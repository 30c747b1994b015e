#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/serial/FieldVisitor.h"

namespace game {

// One shared "special" material: the controller makes a run-time copy of
// `materialRef` under `id` (and a vertically mirrored one under "<id>_f" when
// flippable) that every model naming the id shares.
struct SpecialMatDef {
    std::string id;
    std::shared_ptr<engine::Material> materialRef;
    bool flippable = false;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "id", id);
        engine::Field(v, "materialRef", materialRef);
        engine::Field(v, "flippable", flippable);
    }
};

}  // namespace game
