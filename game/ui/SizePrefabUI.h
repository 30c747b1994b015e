#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {
class LocalizedText;
}

namespace game {

// A popping label whose text comes from a key: the richness status that
// pops up on the in-run screen ("RICH" in the level's colour).
// Data: {"type": "SizePrefabUI", "locText": "#Label:LocalizedText"}
class SizePrefabUI : public engine::Component {
public:
    engine::Ref<toolkit::LocalizedText> locText;

    void Visit(engine::FieldVisitor& v) override;

    // Shows the text of `locKey`, drawn in `color` (the first text of the label).
    void SetText(const std::string& locKey, const glm::vec4& color);
};

}  // namespace game
