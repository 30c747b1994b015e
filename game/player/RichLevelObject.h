#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Marks an outfit object shown only at one richness level (by level name).
class RichLevelObject : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    std::string level;
};

}  // namespace game
