#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

// A label showing a score as it is, without counting: over a point of the
// world (Setup), or where the screen put it (ShowScore; the game-over screen
// shows the best score to beat with it).
// Data: {"type": "UIBestScorePanel", "scoreCounter": "#Score:UIIncrementableCounter"}
class UIBestScorePanel : public engine::Component {
public:
    engine::Ref<toolkit::UIIncrementableCounter> scoreCounter;

    void Visit(engine::FieldVisitor& v) override;

    void Setup(const glm::vec3& position, int score);
    void ShowScore(std::int64_t score);
};

}  // namespace game
