#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Animator;
}  // namespace engine

namespace toolkit {
class UIIncrementableGauge;
}

namespace game {

class SizePrefabUI;

// The small richness gauge above the character, on a world-space canvas that
// a FacingCamera on the same node keeps parallel to the screen: a fill (progressionGauge) in the level's colour,
// the level's label (statusTxt, localized) and an animator with the flags
// "Danger" and "Max" that the gauge's own motions show.
// Data: {"type": "PlayerGauge", "progressionGauge": "#Bar:UIIncrementableGauge",
//        "statusTxt": "#Label:SizePrefabUI", "animGauge": "#:Animator"}
class PlayerGauge : public CoreBehaviour {
public:
    void Visit(engine::FieldVisitor& v) override;

    void UpdateGauge(int v, bool force);
    void ChangeStatus(const std::string& locKey, const glm::vec4& color);
    void ActiveGauge(bool active);
    void ActiveDanger(bool active);
    void ActiveMax(bool active);

    // What the gauge shows, for the run's tests and the debug inspector.
    float Fill() const;        // the fill shown now, 0..1 (0 without a progressionGauge)
    float TargetFill() const { return targetFill_; }
    const std::string& StatusLocKey() const { return statusLocKey_; }
    const glm::vec4& StatusColor() const { return statusColor_; }
    bool Danger() const { return danger_; }
    bool Max() const { return max_; }

    engine::Ref<toolkit::UIIncrementableGauge> progressionGauge;
    engine::Ref<SizePrefabUI> statusTxt;
    engine::Ref<engine::Animator> animGauge;

private:
    float targetFill_ = 0;
    std::string statusLocKey_;
    glm::vec4 statusColor_{1.0f};
    bool danger_ = false, max_ = false;
};

}  // namespace game
