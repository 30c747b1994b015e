#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class WinZone;

// On the character: detects the finish zones. Never reset on a character; a
// new character is made for the next level.
class WinHandler : public engine::Component {
public:
    WinHandler() = default;
    WinHandler(const WinHandler& other) : engine::Component(other) {}

    void OnTriggerEnter(engine::Collider& other) override;

    // Opens the door of the last zone entered.
    void PassZone();
    // The finish is won in the last zone entered.
    void WinZone();

    bool Won() const { return won_; }
    bool IsWinning() const { return isWinning_; }
    bool MoveActive() const { return moveActive_; }
    game::WinZone* LastWinZone() const;

    // Entering a zone without a contact (a zone already overlapping at start).
    void EnterZone(game::WinZone& zone);

    engine::Callback<game::WinZone&> onTryPassDoor;

private:
    bool won_ = false;
    bool isWinning_ = false;
    bool moveActive_ = false;
    engine::Ref<game::WinZone> lastWinZone_;
};

}  // namespace game
