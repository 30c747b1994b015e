#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}
namespace toolkit {
class UIIncrementableCounter;
}

namespace game {

class UIGaugeMultiply;
class UIValueForGaugeMultiply;

// Raised with the widget whose gauge the player stopped.
using UIValueForGaugeMultiplyEvent = engine::Callback<UIValueForGaugeMultiply&>;

// The multiplier gauge with its stop button and the two numbers under it:
// the whole multiplier and the coins times it, both following the swing and
// freezing where the player stops it.
// Data: {"type": "UIValueForGaugeMultiply", "gaugeMultiply": "#:UIGaugeMultiply",
//        "multiplier": "#Button/Mult:UIIncrementableCounter", "counter": "#Coins:UIIncrementableCounter",
//        "button": "#Button:Button"}
// Wireable: ButtonTapped (the stop button), StartGauge.
class UIValueForGaugeMultiply : public engine::Component {
public:
    UIValueForGaugeMultiplyEvent OnStop;
    float delayStayMultiply = 0.4f;  // real seconds between the tap and OnStop
    engine::Ref<UIGaugeMultiply> gaugeMultiply;
    engine::Ref<toolkit::UIIncrementableCounter> multiplier;
    engine::Ref<toolkit::UIIncrementableCounter> counter;
    engine::Ref<engine::Button> button;  // optional
    std::int64_t initialValue = 0;

    void Visit(engine::FieldVisitor& v) override;

    void Setup(std::int64_t value);
    void StartGauge();
    // Freezes the gauge, locks the button, and raises OnStop a moment later.
    void ButtonTapped();
    // The coins times the whole multiplier the gauge shows now.
    std::int64_t GetCurrentValue() const;
    int WholeMultiplier() const;

protected:
    void OnUpdate() override;

private:
    engine::Routine RaiseStopLater();
    void SetButtonInteractable(bool interactable);
};

}  // namespace game
