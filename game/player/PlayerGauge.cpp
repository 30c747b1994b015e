#include "game/player/PlayerGauge.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiText.h"
#include "game/run/CoreDef.h"

namespace game {

void PlayerGauge::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "animGauge", animGauge);
    engine::Field(v, "fillImage", fillImage);
    engine::Field(v, "statusLabel", statusLabel);
    engine::Field(v, "fillSpeed", fillSpeed);
}

void PlayerGauge::UpdateGauge(int v, bool force) {
    CoreDef* def = GetCoreDef();
    const int maxRich = def ? def->player.maxValueRich : 100;
    const float x = maxRich != 0 ? static_cast<float>(v) / static_cast<float>(maxRich) : 0.0f;
    targetFill_ = x;
    if (force) {
        fill_ = x;
        ShowFill();
    }
}

void PlayerGauge::OnUpdate() {
    if (fill_ == targetFill_) return;
    fill_ = engine::MathUtil::MoveTowards(fill_, targetFill_, fillSpeed * engine::Time::DeltaTime());
    ShowFill();
}

void PlayerGauge::ShowFill() {
    if (fillImage) fillImage->fillAmount = fill_;
}

void PlayerGauge::ChangeStatus(const std::string& locKey, const glm::vec4& color) {
    statusLocKey_ = locKey;
    statusColor_ = color;
    if (statusLabel) {
        statusLabel->SetText(locKey);
        statusLabel->color = color;
    }
    if (fillImage) fillImage->color = color;
}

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
