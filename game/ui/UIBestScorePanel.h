#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

// A label over a point of the world showing a score as it is (the best
// score's place on the track).
// Data: {"type": "UIBestScorePanel", "scoreCounter": "#Score:UIIncrementableCounter"}
class UIBestScorePanel : public engine::Component {
public:
    engine::Ref<toolkit::UIIncrementableCounter> scoreCounter;

    void Visit(engine::FieldVisitor& v) override;

    void Setup(const glm::vec3& position, int score);
};

}  // namespace game
