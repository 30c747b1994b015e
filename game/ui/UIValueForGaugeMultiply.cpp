/*
 * Multiplies a starting value by the gauge's whole multiplier and sends both numbers to their
 * counters at each update. Setup gives the value, StartGauge sets the gauge moving, and
 * ButtonTapped stops it and raises OnStop after a delay, when a handler can read the result from
 * GetCurrentValue. Without a gauge the multiplier is 1, so the value passes through unchanged.
 */
#include "game/ui/UIValueForGaugeMultiply.h"

#include "engine/core/Routine.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/ui/UIGaugeMultiply.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void UIValueForGaugeMultiply::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "delayStayMultiply", delayStayMultiply);
    engine::Field(v, "gaugeMultiply", gaugeMultiply);
    engine::Field(v, "multiplier", multiplier);
    engine::Field(v, "counter", counter);
    engine::Field(v, "button", button);
    engine::Field(v, "initialValue", initialValue);
}

void UIValueForGaugeMultiply::Setup(std::int64_t value) {
    initialValue = value;
    if (UIGaugeMultiply* gauge = gaugeMultiply.Get()) gauge->Setup();
    if (toolkit::UIIncrementableCounter* m = multiplier.Get()) m->SetTargetValue(WholeMultiplier());
    SetButtonInteractable(true);
}

void UIValueForGaugeMultiply::StartGauge() {
    if (UIGaugeMultiply* gauge = gaugeMultiply.Get()) gauge->StartGauge();
    // Unlocks the button that ButtonTapped locked, so the new swing can be stopped too.
    SetButtonInteractable(true);
}

void UIValueForGaugeMultiply::ButtonTapped() {
    UIGaugeMultiply* gauge = gaugeMultiply.Get();
    // One stop per swing: a second tap (from code) while the first waits does nothing.
    if (!gauge || !gauge->Started) return;
    // Stopped before the wait, so the player sees the final multiplier during the delay.
    gauge->StopGauge();
    SetButtonInteractable(false);
    StartRoutine(RaiseStopLater());
}

engine::Routine UIValueForGaugeMultiply::RaiseStopLater() {
    co_await engine::WaitRealSeconds(delayStayMultiply);
    OnStop.Invoke(*this);
}

int UIValueForGaugeMultiply::WholeMultiplier() const {
    const UIGaugeMultiply* gauge = gaugeMultiply.Get();
    return gauge ? gauge->WholeMultiplier() : 1;
}

// With 50 coins and a whole multiplier of 3 this gives 150; the product is 64-bit because
// initialValue is.
std::int64_t UIValueForGaugeMultiply::GetCurrentValue() const { return initialValue * WholeMultiplier(); }

void UIValueForGaugeMultiply::OnUpdate() {
    if (toolkit::UIIncrementableCounter* c = counter.Get()) c->SetTargetValue(GetCurrentValue());
    if (toolkit::UIIncrementableCounter* m = multiplier.Get()) m->SetTargetValue(WholeMultiplier());
}

void UIValueForGaugeMultiply::SetButtonInteractable(bool interactable) {
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

}  // namespace game
