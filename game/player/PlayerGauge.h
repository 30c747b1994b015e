#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "game/run/CoreBehaviour.h"

namespace engine {
class Animator;
class Image;
class UiText;
}  // namespace engine

namespace game {

// The small richness gauge above the character: a fill, a level label and the
// animator flags "Danger" and "Max". It keeps what it shows as plain values and
// writes them to a filled image and a text when those are wired; the label
// shows the level's key until texts are localized.
class PlayerGauge : public CoreBehaviour {
public:
    void Visit(engine::FieldVisitor& v) override;

    void UpdateGauge(int v, bool force);
    void ChangeStatus(const std::string& locKey, const glm::vec4& color);
    void ActiveGauge(bool active);
    void ActiveDanger(bool active);
    void ActiveMax(bool active);

    float Fill() const { return fill_; }              // shown fill, 0..1
    float TargetFill() const { return targetFill_; }  // where the fill runs to
    const std::string& StatusLocKey() const { return statusLocKey_; }
    const glm::vec4& StatusColor() const { return statusColor_; }
    bool Danger() const { return danger_; }
    bool Max() const { return max_; }

    engine::Ref<engine::Animator> animGauge;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::UiText> statusLabel;
    float fillSpeed = 2.0f;  // fill units per second when running toward the target

protected:
    void OnUpdate() override;

private:
    void ShowFill();

    float fill_ = 0, targetFill_ = 0;
    std::string statusLocKey_;
    glm::vec4 statusColor_{1.0f};
    bool danger_ = false, max_ = false;
};

}  // namespace game
