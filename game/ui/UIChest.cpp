/*
 * Takes a chest from closed to revealed. Init arms it with the screen's callback, CanOpen switches
 * it as keys come and go, and OnTouch merely forwards the tap. Both reveal methods end in
 * ShowContents, which sets IsRevealed and stops the button until the next Init.
 */
#include "game/ui/UIChest.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

void UIChest::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "defaultThumbnail", defaultThumbnail);
    engine::Field(v, "anim", anim);
    engine::Field(v, "button", button);
    engine::Field(v, "amountText", amountText);
    engine::Field(v, "thumbnail", thumbnail);
}

void UIChest::Init(std::function<void(UIChest&)> touched) {
    onTouch = std::move(touched);
    // Must come before CanOpen, which reads it and would keep a revealed chest's button off.
    IsRevealed = false;
    CanOpen(true);
}

void UIChest::CanOpen(bool canOpen) {
    if (anim) anim->SetBool(kCanOpen, canOpen);
    // Only the button looks at IsRevealed; the animator's bool follows canOpen even on a revealed
    // chest.
    if (engine::Button* b = button.Get()) b->interactable = canOpen && !IsRevealed;
}

void UIChest::Reveal(std::int64_t amount, const std::string& sprite) { ShowContents(std::to_string(amount), sprite); }

void UIChest::RevealSprite(const std::string& sprite) { ShowContents("", sprite); }

void UIChest::ShowContents(const std::string& amount, const std::string& sprite) {
    IsRevealed = true;
    if (engine::Image* image = thumbnail.Get()) image->sprite = sprite.empty() ? defaultThumbnail : sprite;
    if (toolkit::TextWrapper* text = amountText.Get()) text->SetText(amount);
    if (engine::Button* b = button.Get()) b->interactable = false;
    if (anim) anim->SetTrigger(kShow);
}

void UIChest::OnTouch() {
    if (onTouch) onTouch(*this);
}

}  // namespace game
