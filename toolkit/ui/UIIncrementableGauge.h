#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

namespace toolkit {

// A gauge of value 0..1 per level that moves toward its target at a speed in
// gauge units per second of game time. A higher target level fills the gauge
// to 1 and restarts it from 0, one level at a time (a lower one empties it to
// 0 and restarts from 1); without smooth transitions a level is crossed at once.
// It shows through gaugeRect (its anchor maximum on the chosen axes) and/or
// gaugeImage (its fill amount, up to imageMaxFillRatio).
// Data: {"type": "UIIncrementableGauge", "gaugeImage": "#Fill:Image", "incSpeed": 0.8,
//        "smoothLevelUp": true}
class UIIncrementableGauge : public engine::Component {
public:
    float incSpeed = 1.0f;
    float decSpeed = 1.0f;
    float levelincSpeed = 1.0f;
    engine::Ref<engine::UiRect> gaugeRect;
    engine::Ref<engine::Image> gaugeImage;
    float imageMaxFillRatio = 1.0f;
    bool x = false;  // gaugeRect's anchor maximum follows on x
    bool y = false;  // ... and on y
    bool smoothLevelUp = false;
    bool smoothLevelDown = false;
    int currentLevel = 0;
    int targetLevel = 0;
    float targetValue = 0.0f;  // 0..1

    void Visit(engine::FieldVisitor& v) override;

    float CurrentValue() const { return currentValue; }
    // Shows v at once (clamped to 0..1 on screen; CurrentValue keeps v).
    void SetRawValue(float v);
    // A new goal, counted toward from where the gauge stands.
    void SetTargetValue(float value, int level);
    // Jumps to the level and value (force changes nothing more).
    void QuickResetToLevel(int level, float value, bool force);
    // One frame's step toward target; true (and target shown) once reached.
    bool IncValueToTarget(float target, float speed);
    // One frame of crossing deltaLevel (+1 or -1) levels: toward target, then
    // the next level starting from afterValue.
    void LevelTransition(bool smooth, int deltaLevel, float target, float afterValue);
    void changeGaugeColor(const glm::vec4& color);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float currentValue = 0.0f;
    // Set by any call that moves the gauge before its first activation, so the
    // creation reset does not undo what a screen set up while it was hidden.
    bool touched = false;
};

}  // namespace toolkit
