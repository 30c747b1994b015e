/*
 * Moves a 0..1 fill toward a target value and level, one step per frame. SetTargetValue only
 * stores the goal; OnUpdate compares the levels and either steps toward the value or runs a level
 * crossing. Both paths, like the immediate setters, end in SetRawValue, which writes the
 * rectangle's anchor and the image's fill.
 */
#include "toolkit/ui/UIIncrementableGauge.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace toolkit {

void UIIncrementableGauge::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "incSpeed", incSpeed);
    engine::Field(v, "decSpeed", decSpeed);
    engine::Field(v, "levelincSpeed", levelincSpeed);
    engine::Field(v, "gaugeRect", gaugeRect);
    engine::Field(v, "gaugeImage", gaugeImage);
    engine::Field(v, "imageMaxFillRatio", imageMaxFillRatio);
    engine::Field(v, "x", x);
    engine::Field(v, "y", y);
    engine::Field(v, "smoothLevelUp", smoothLevelUp);
    engine::Field(v, "smoothLevelDown", smoothLevelDown);
    engine::Field(v, "currentLevel", currentLevel);
    engine::Field(v, "targetLevel", targetLevel);
    engine::Field(v, "targetValue", targetValue);
}

void UIIncrementableGauge::OnCreate() {
    if (touched) return;
    currentLevel = 0;
    targetLevel = 0;
    targetValue = 0.0f;
    SetRawValue(0.0f);
    // SetRawValue has just raised the flag, and this reset must not count as an outside call.
    touched = false;
}

void UIIncrementableGauge::SetRawValue(float v) {
    touched = true;
    currentValue = v;
    const float c = std::clamp(v, 0.0f, 1.0f);
    if (engine::UiRect* rect = gaugeRect.Get()) {
        glm::vec2 max = rect->anchorMax;
        if (x) max.x = c;
        if (y) max.y = c;
        rect->SetAnchors(rect->anchorMin, max);
    }
    // With imageMaxFillRatio 0.75, a value of 0.5 fills 0.375 of the image.
    if (engine::Image* image = gaugeImage.Get()) image->SetFillAmount(c * imageMaxFillRatio);
}

void UIIncrementableGauge::SetTargetValue(float value, int level) {
    touched = true;
    if (value == targetValue && level == targetLevel) return;
    targetValue = std::clamp(value, 0.0f, 1.0f);
    targetLevel = level;
}

void UIIncrementableGauge::QuickResetToLevel(int level, float value, bool) {
    targetValue = value;
    currentLevel = targetLevel = level;
    SetRawValue(value);
}

bool UIIncrementableGauge::IncValueToTarget(float target, float speed) {
    // The direction comes from here, so speed is passed as a magnitude. From 0.9 toward 1 at speed
    // 2 in a 0.1 s frame, next would be 1.1, so exactly 1 is shown and the step reports arrival.
    const float sign = target >= currentValue ? 1.0f : -1.0f;
    const float next = currentValue + sign * engine::Time::DeltaTime() * speed;
    if ((sign > 0.0f && next >= target) || (sign < 0.0f && next <= target)) {
        SetRawValue(target);
        return true;
    }
    SetRawValue(next);
    return false;
}

void UIIncrementableGauge::LevelTransition(bool smooth, int deltaLevel, float target, float afterValue) {
    // Without smoothing one level passes per update: going from level 2 to 5 takes three, with the
    // fill at targetValue throughout.
    if (!smooth) {
        currentLevel += deltaLevel;
        SetRawValue(targetValue);
        return;
    }
    if (IncValueToTarget(target, levelincSpeed)) {
        // The level changes only when the edge is reached, and the fill restarts in the same call.
        // Rising from level 1 to 2, it runs to 1, jumps to 0, and later updates move it toward
        // targetValue at incSpeed.
        currentLevel += deltaLevel;
        SetRawValue(afterValue);
    }
}

void UIIncrementableGauge::OnUpdate() {
    if (currentLevel == targetLevel)
        IncValueToTarget(targetValue, currentValue < targetValue ? incSpeed : decSpeed);
    else if (targetLevel > currentLevel)
        LevelTransition(smoothLevelUp, +1, 1.0f, 0.0f);
    else
        LevelTransition(smoothLevelDown, -1, 0.0f, 1.0f);
}

void UIIncrementableGauge::changeGaugeColor(const glm::vec4& color) {
    if (engine::Image* image = gaugeImage.Get()) image->color = color;
}

}  // namespace toolkit
