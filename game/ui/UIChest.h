#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine
namespace toolkit {
class TextWrapper;
}

namespace game {

// One chest of the chest room. Closed, it waits for a tap ("CanOpen" says
// whether a key is there to open it); revealed, it shows what it held and
// takes no more taps. The screen decides what a tap does.
// Wireable: OnTouch.
// Data: {"type": "UIChest", "defaultThumbnail": "rewards/coins50", "anim": "#:Animator",
//        "button": "#:Button", "amountText": "#Reward/Amount:TextWrapper", "thumbnail": "#Reward/Thumb:Image"}
class UIChest : public engine::Component {
public:
    std::string defaultThumbnail;  // sprite used when a reward has none
    engine::Ref<engine::Animator> anim;  // bool "CanOpen", trigger "Show"
    engine::Ref<engine::Button> button;
    engine::Ref<toolkit::TextWrapper> amountText;
    engine::Ref<engine::Image> thumbnail;
    std::function<void(UIChest&)> onTouch;  // set by the screen

    bool IsRevealed = false;

    void Visit(engine::FieldVisitor& v) override;

    void Init(std::function<void(UIChest&)> touched);
    // Also makes the button take taps only while the chest can be opened, so
    // that a finger (or the bot) finds only the chests that open.
    void CanOpen(bool canOpen);
    void Reveal(std::int64_t amount, const std::string& sprite);
    void RevealSprite(const std::string& sprite);
    void OnTouch();

    static constexpr const char* kCanOpen = "CanOpen";
    static constexpr const char* kShow = "Show";

private:
    void ShowContents(const std::string& amount, const std::string& sprite);
};

}  // namespace game
