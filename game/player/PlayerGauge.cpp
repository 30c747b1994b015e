/*
 * Turns the richness number into a fill, a label with its colour and two animator flags, and keeps
 * a copy of what was asked so it can be read back even where a widget is missing.
 */
#include "game/player/PlayerGauge.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreDef.h"
#include "game/ui/SizePrefabUI.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace game {

void PlayerGauge::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "progressionGauge", progressionGauge);
    engine::Field(v, "statusTxt", statusTxt);
    engine::Field(v, "animGauge", animGauge);
}

void PlayerGauge::UpdateGauge(int v, bool force) {
    CoreDef* def = GetCoreDef();
    const int maxRich = def ? def->player.maxValueRich : 100;
    // The casts keep the fraction: 50 of 100 gives 0.5, where whole-number division would give 0.
    // A maximum of 0 gives an empty gauge, and the result is not clamped here, so 150 of 100
    // passes on 1.5.
    const float x = maxRich != 0 ? static_cast<float>(v) / static_cast<float>(maxRich) : 0.0f;
    targetFill_ = x;
    toolkit::UIIncrementableGauge* gauge = progressionGauge.Get();
    if (!gauge) return;
    if (force) gauge->QuickResetToLevel(0, x, true);
    else gauge->SetTargetValue(x, 0);
}

float PlayerGauge::Fill() const {
    const toolkit::UIIncrementableGauge* gauge = progressionGauge.Get();
    return gauge ? gauge->CurrentValue() : 0.0f;
}

void PlayerGauge::ChangeStatus(const std::string& locKey, const glm::vec4& color) {
    statusLocKey_ = locKey;
    statusColor_ = color;
    if (SizePrefabUI* label = statusTxt.Get()) label->SetText(locKey, color);
    if (toolkit::UIIncrementableGauge* gauge = progressionGauge.Get()) gauge->changeGaugeColor(color);
}

// Switches the owning object as a whole, not just the fill.
void PlayerGauge::ActiveGauge(bool active) { Owner().SetActive(active); }

void PlayerGauge::ActiveDanger(bool active) {
    danger_ = active;
    if (animGauge) animGauge->SetBool("Danger", active);
}

void PlayerGauge::ActiveMax(bool active) {
    max_ = active;
    if (animGauge) animGauge->SetBool("Max", active);
}

}  // namespace game
