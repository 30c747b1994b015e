#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/localization/LangChangedSubscription.h"

namespace engine {
class Animator;
}

namespace toolkit {

class TextWrapper;

// A number that counts to its new value: after a target change it waits
// `delay`, then runs from the shown value to the target in `incDuration`.
// Counting follows real time, so it goes on while the game is paused.
class UIIncrementableCounter : public engine::Component {
public:
    float delay = 0.0f;         // seconds before counting starts
    float incDuration = 0.1f;   // seconds from the old value to the target
    engine::Ref<engine::Animator> animator;  // optional: triggers "Increment" / "Decrement"
    engine::Ref<TextWrapper> text;           // optional: where the number is written
    bool localized = false;     // strFormat is a localization key
    std::string strFormat;      // composite format of the value ({0}); empty: plain decimal

    std::int64_t targetValue = 0;
    double lastTargetChangeTime = 0.0;  // real time; double so long sessions keep their precision
    std::int64_t lastTargetChangeValue = 0;

    void Visit(engine::FieldVisitor& v) override;

    // Shows `v` at once and counts nowhere.
    void Init(std::int64_t v);
    // Shows `v` (the target stays).
    void SetCurrentValue(std::int64_t v);
    // Counts to `v` from the value shown now; bumps the animator when its
    // object is active.
    void SetTargetValue(std::int64_t v);
    std::int64_t CurrentValue() const { return currentValue_; }

    // The text shown for `v`.
    std::string FormatValue(std::int64_t v);

    static constexpr const char* kIncrementTrigger = "Increment";
    static constexpr const char* kDecrementTrigger = "Decrement";

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void WriteText();

    std::int64_t currentValue_ = 0;
    bool formatWarned_ = false;   // a broken plain format is reported once
    LangChangedSubscription langChanged_;
};

}  // namespace toolkit
