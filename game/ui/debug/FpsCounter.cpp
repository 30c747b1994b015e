/*
 * Counts frames and unscaled time until refreshRate is exceeded, then writes their quotient to the
 * text and starts a new window. Visibility has no flag of its own: it is read back from the text's
 * node, so toggling also follows a change made to that node elsewhere.
 */
#include "game/ui/debug/FpsCounter.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

void FpsCounter::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "refreshRate", refreshRate);
    engine::Field(v, "targetText", targetText);
    engine::Field(v, "startVisible", startVisible);
}

void FpsCounter::OnCreate() { SetVisible(startVisible); }

void FpsCounter::OnUpdate() {
    ++frameCount;
    timeSum += engine::Time::UnscaledDeltaTime();
    // The second test keeps the division below valid when refreshRate is zero or negative and no
    // time has passed yet.
    if (timeSum <= refreshRate || timeSum <= 0.0f) return;
    // For example, 31 frames in 0.51 seconds give about 60.8, shown as 61.
    lastFps_ = static_cast<float>(frameCount) / timeSum;
    if (toolkit::TextWrapper* text = targetText.Get()) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.0f", static_cast<double>(lastFps_));
        text->SetText(shown);
    }
    frameCount = 0;
    timeSum = 0.0f;
}

bool FpsCounter::IsVisible() const {
    toolkit::TextWrapper* text = targetText.Get();
    return text && text->Owner().ActiveSelf();
}

void FpsCounter::ToggleVisibility() { SetVisible(!IsVisible()); }

void FpsCounter::SetVisible(bool visible) {
    if (toolkit::TextWrapper* text = targetText.Get()) text->Owner().SetActive(visible);
}

}  // namespace game
