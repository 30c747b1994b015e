/*
 * Shows a score through its counter, with Setup first moving the label over a world point and
 * ShowScore leaving it where it already is.
 */
#include "game/ui/UIBestScorePanel.h"

#include "engine/serial/FieldVisitor.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/util/UIUtils.h"

namespace game {

void UIBestScorePanel::Visit(engine::FieldVisitor& v) { engine::Field(v, "scoreCounter", scoreCounter); }

void UIBestScorePanel::Setup(const glm::vec3& position, int score) {
    toolkit::UIUtils::AlignToWorldPosition(position, GetTransform());
    ShowScore(score);
}

void UIBestScorePanel::ShowScore(std::int64_t score) {
    if (toolkit::UIIncrementableCounter* counter = scoreCounter.Get()) counter->Init(score);
}

}  // namespace game
