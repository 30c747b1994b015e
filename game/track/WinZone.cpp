#include "game/track/WinZone.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/fx/FX.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace game {

void WinZone::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "multCurrency", multCurrency);
    engine::Field(v, "multCurency", multCurency);
    engine::Field(v, "millionaire", millionaire);
    engine::Field(v, "moveActive", moveActive);
    engine::Field(v, "doorLevel", doorLevel);
    engine::Field(v, "doorAnim", doorAnim);
    engine::Field(v, "gift", gift);
    engine::Field(v, "Fx", Fx);
    engine::Field(v, "passDoor", passDoor);
}

void WinZone::OnCreate() {
    // The label counts up to the zone's multiplier as the finish appears.
    if (toolkit::UIIncrementableCounter* counter = multCurrency.Get()) {
        counter->Init(0);
        counter->SetTargetValue(multCurency);
    }
}

void WinZone::Pass() {
    passed_ = true;
    if (doorAnim) doorAnim->SetTrigger("Open");
    passDoor.Play(&GetTransform());
    if (gift) gift->SetActive(true);
    // The whole effect: its confetti and its own pop of sound.
    if (Fx) Fx->Play();
}

}  // namespace game
