/*
 * Plays a pretend video ad on a real-time clock. Show resets the clock and widgets, OnUpdate
 * refreshes them each frame, and Finish or Skip ends the show through End, which answers the
 * callback and hides the object.
 */
#include "toolkit/ads/UIFakeVideoAd.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace toolkit {

UIFakeVideoAd::UIFakeVideoAd(const UIFakeVideoAd& other)
    : engine::Component(other),
      duration(other.duration),
      canSkip(other.canSkip),
      gaugeImage(other.gaugeImage),
      finishButton(other.finishButton) {}

void UIFakeVideoAd::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "duration", duration);
    engine::Field(v, "canSkip", canSkip);
    engine::Field(v, "gaugeImage", gaugeImage);
    engine::Field(v, "finishButton", finishButton);
}

void UIFakeVideoAd::Show(AdCallback cb) {
    ++shows_;
    Owner().SetActive(true);
    callback = std::move(cb);
    startTime = engine::Time::RealTime();
    if (engine::Image* gauge = gaugeImage.Get()) gauge->SetFillAmount(0.0f);
    if (engine::SceneObject* button = finishButton.Get()) button->SetActive(false);
    // Must follow the resets: a video of no length gets its finish button back at once.
    Refresh();
}

float UIFakeVideoAd::Progress() const {
    const float elapsed = engine::Time::RealTime() - startTime;
    // A video of no length is over as soon as it starts.
    if (duration <= 0.0f) return 1.0f;
    // With a duration of 5, 2 seconds give 0.4 and 6 seconds give 1.2, which Refresh clamps for
    // the gauge.
    return elapsed / duration;
}

void UIFakeVideoAd::OnUpdate() { Refresh(); }

void UIFakeVideoAd::Refresh() {
    const float f = Progress();
    if (engine::Image* gauge = gaugeImage.Get()) gauge->SetFillAmount(std::clamp(f, 0.0f, 1.0f));
    if (engine::SceneObject* button = finishButton.Get(); button && f >= 1.0f && !button->ActiveSelf())
        button->SetActive(true);
}

void UIFakeVideoAd::Finish() { End(AdResult::Finished); }

void UIFakeVideoAd::Skip() {
    if (!canSkip) return;
    End(AdResult::Skipped);
}

void UIFakeVideoAd::End(AdResult result) {
    // Taken first: the callback may show this video again, and then it stays.
    AdCallback cb = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    callback = nullptr;
    const int show = shows_;
    if (cb) cb(result);
    // A changed count means the callback called Show again, and hiding now would close the new
    // video.
    if (shows_ == show) Owner().SetActive(false);
}

}  // namespace toolkit
