/*
 * Counts a displayed integer toward a target by interpolating over real time. SetTargetValue
 * records the moment and the number shown then; OnUpdate derives each later value from those two
 * records, not from the previous frame, so uneven frames add no drift. The shown number changes
 * only through SetCurrentValue, which also rewrites the text.
 */
#include "toolkit/ui/UIIncrementableCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"
#include "toolkit/localization/TextWrapper.h"

namespace toolkit {

void UIIncrementableCounter::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "delay", delay);
    engine::Field(v, "incDuration", incDuration);
    engine::Field(v, "animator", animator);
    engine::Field(v, "text", text);
    engine::Field(v, "localized", localized);
    engine::Field(v, "strFormat", strFormat);
}

// The subscribed callback captures this, so it must be dropped before the counter goes away.
void UIIncrementableCounter::OnDestroy() { langChanged_.Unsubscribe(); }

void UIIncrementableCounter::Init(std::int64_t v) {
    SetCurrentValue(v);
    targetValue = v;
}

// While the shown number differs from targetValue, OnUpdate carries on from the last recorded
// target change; once that count's time is over, a value set here snaps to the target on the next
// update.
void UIIncrementableCounter::SetCurrentValue(std::int64_t v) {
    currentValue_ = v;
    WriteText();
}

void UIIncrementableCounter::SetTargetValue(std::int64_t v) {
    if (v == targetValue) return;
    if (engine::Animator* anim = animator.Get(); anim && anim->Owner().ActiveSelf()) {
        // Direction is judged against the old target, not the shown number: showing 50 on the way
        // to 100, a new target of 80 fires Decrement although the count still rises. The opposite
        // trigger is reset so a pending one does not play too.
        if (v > targetValue) {
            anim->ResetTrigger(kDecrementTrigger);
            anim->SetTrigger(kIncrementTrigger);
        } else {
            anim->ResetTrigger(kIncrementTrigger);
            anim->SetTrigger(kDecrementTrigger);
        }
    }
    targetValue = v;
    lastTargetChangeTime = engine::Time::RealTimeExact();
    lastTargetChangeValue = currentValue_;
}

void UIIncrementableCounter::OnUpdate() {
    if (currentValue_ == targetValue) return;
    const double elapsed = engine::Time::RealTimeExact() - lastTargetChangeTime;
    const double start = delay;
    // Tested before the division below, so the count ends on the exact target and an incDuration
    // of 0 never becomes a divisor.
    if (elapsed >= start + static_cast<double>(incDuration)) {
        SetCurrentValue(targetValue);
        return;
    }
    if (elapsed < start) return;
    // Long double keeps 64-bit values exact on our targets (x86-64, ARM64),
    // so wide ranges neither overflow nor lose their last digits.
    const long double from = static_cast<long double>(lastTargetChangeValue);
    const long double to = static_cast<long double>(targetValue);
    const long double fraction = (elapsed - start) / static_cast<double>(incDuration);
    // Counting 10 to 20 with delay 0.5 and incDuration 2, an elapsed time of 1.5 gives fraction
    // 0.5 and shows 15. The clamp keeps rounding from passing either end.
    long double value = std::trunc(from + (to - from) * fraction);
    value = std::clamp(value, std::min(from, to), std::max(from, to));
    const auto shown = static_cast<std::int64_t>(value);
    // Most frames of a short count show the same number: leave the text be.
    if (shown != currentValue_) SetCurrentValue(shown);
}

std::string UIIncrementableCounter::FormatValue(std::int64_t v) {
    std::string number = std::to_string(v);
    if (strFormat.empty()) return number;
    if (localized) {
        if (LocalizationManager* manager = LocalizationManager::Instance())
            return manager->LocalizeFormat(strFormat, {std::move(number)});
        return LocalizationUtils::Localize(nullptr, strFormat);
    }
    const std::string args[] = {std::move(number)};
    if (std::optional<std::string> out = CompositeFormat::Format(strFormat, args)) return std::move(*out);
    // A count can come through here on many frames, so the flag limits the log to one warning per
    // counter.
    if (!formatWarned_) {
        formatWarned_ = true;
        engine::Log::Warning("Counter format \"" + strFormat + "\" does not match the required format", this);
    }
    return strFormat;
}

void UIIncrementableCounter::WriteText() {
    TextWrapper* wrapper = text.Get();
    if (!wrapper) return;
    wrapper->SetText(FormatValue(currentValue_));
    // A localized number follows the language like the static labels do;
    // listening from the first write on does not depend on which of the
    // counter and the manager the scene creates first.
    if (localized && !langChanged_.Subscribed()) {
        // The callback checks localized again because the field is public and may be cleared after
        // subscribing.
        langChanged_.Subscribe(this, [this] {
            if (localized) WriteText();
        });
    }
}

}  // namespace toolkit
