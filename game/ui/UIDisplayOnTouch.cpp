#include "game/ui/UIDisplayOnTouch.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "game/run/CoreDef.h"

namespace game {

void UIDisplayOnTouch::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "CoreDef", coreDef);
    engine::Field(v, "humanHandAnim", humanHandAnim);
}

void UIDisplayOnTouch::OnStart() { SetShown(false); }

void UIDisplayOnTouch::SetShown(bool shown) {
    isShown = shown;
    if (engine::Animator* hand = humanHandAnim.Get()) hand->SetBool("IsVisible", shown);
}

void UIDisplayOnTouch::OnUpdate() {
    engine::Animator* hand = humanHandAnim.Get();
    if (!coreDef || !coreDef->showHumanHand) {
        if (isShown) SetShown(false);
        return;
    }
    // A finger when there is one (a phone, the automation), else the mouse.
    glm::vec2 position = engine::Input::PointerPosition();
    bool down = engine::Input::PointerHeld();
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        position = touch.position;
        down = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
    }
    // Overlay canvases place their content in screen pixels, as the pointer is.
    if (hand) hand->GetTransform().SetPosition(glm::vec3(position, 0.0f));
    if (down && !isShown)
        SetShown(true);
    else if (!down && isShown)
        SetShown(false);
}

}  // namespace game
