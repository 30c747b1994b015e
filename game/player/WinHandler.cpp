/*
 * Tracks the finish zones a character touches. A trigger contact leads to EnterZone, which
 * remembers the zone and raises onTryPassDoor; WinZone then latches the win, after which new zones
 * are ignored.
 */
#include "game/player/WinHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/WinZone.h"

namespace game {

game::WinZone* WinHandler::LastWinZone() const { return lastWinZone_.Get(); }

void WinHandler::OnTriggerEnter(engine::Collider& other) {
    if (won_) return;  // after the stop, the body may still slide into further zones
    if (game::WinZone* zone = other.Owner().GetComponentInParent<game::WinZone>()) EnterZone(*zone);
}

void WinHandler::EnterZone(game::WinZone& zone) {
    if (won_) return;
    isWinning_ = true;
    moveActive_ = zone.moveActive;
    lastWinZone_ = &zone;
    // Raised last, so listeners already see the new zone and flags.
    onTryPassDoor(zone);
}

void WinHandler::PassZone() {
    if (game::WinZone* zone = lastWinZone_.Get()) zone->Pass();
}

void WinHandler::WinZone() {
    if (lastWinZone_) won_ = true;
}

}  // namespace game
