#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/serial/FieldVisitor.h"

namespace game {

// How one ambiance colours one special material. Texture paths "" mean none.
struct SpecialColorDef {
    std::string id;  // the special material's id
    glm::vec4 color{1.0f};
    glm::vec4 colorAdd{0.0f, 0.0f, 0.0f, 1.0f};
    std::string texture;
    glm::vec4 colorEmission{0.0f, 0.0f, 0.0f, 1.0f};  // high range: above 1 glows
    std::string textureEmission;

    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "id", id);
        engine::Field(v, "color", color);
        engine::Field(v, "colorAdd", colorAdd);
        engine::Field(v, "texture", texture);
        engine::Field(v, "colorEmission", colorEmission);
        engine::Field(v, "textureEmission", textureEmission);
    }
};

}  // namespace game
