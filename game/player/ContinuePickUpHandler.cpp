/*
 * Keeps the zones around the character in order of entry and makes the newest one active. Entering
 * and leaving both edit the list and then call UpdateZone, which switches the zones and fires one
 * of the callbacks. Setup empties this state without firing either.
 */
#include "game/player/ContinuePickUpHandler.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/track/ConutinuePickUpZone.h"

namespace game {

ConutinuePickUpZone* ContinuePickUpHandler::CurZone() const { return curZone_.Get(); }

void ContinuePickUpHandler::Setup() {
    curZoneList_.clear();
    curZone_.Reset();
}

void ContinuePickUpHandler::OnTriggerEnter(engine::Collider& other) {
    ConutinuePickUpZone* zone = other.Owner().GetComponentInParent<ConutinuePickUpZone>();
    if (!zone) return;
    curZoneList_.emplace_back(zone);
    UpdateZone();
}

void ContinuePickUpHandler::OnTriggerLeave(engine::Collider& other) {
    ConutinuePickUpZone* zone = other.Owner().GetComponentInParent<ConutinuePickUpZone>(engine::Search{true, true});
    if (!zone) return;
    // Needed here because UpdateZone returns before switching any zone off when the list is empty.
    zone->ActiveZone(false);
    auto it = std::find_if(curZoneList_.begin(), curZoneList_.end(),
                           [zone](const engine::Ref<ConutinuePickUpZone>& z) { return z.Get() == zone; });
    if (it != curZoneList_.end()) curZoneList_.erase(it);
    UpdateZone();
}

void ContinuePickUpHandler::UpdateZone() {
    // Zones destroyed with their section while the character stood in them.
    std::erase_if(curZoneList_, [](const engine::Ref<ConutinuePickUpZone>& z) { return !z; });
    if (curZoneList_.empty()) {
        onExitContinueItem();
        return;
    }
    // Off comes before on because both can be the same zone: when an older overlapping zone is
    // left, the newest is switched off and on again and reported once more.
    if (curZone_) curZone_->ActiveZone(false);
    curZone_ = curZoneList_.back();
    curZone_->ActiveZone(true);
    onEnterContinueItem(*curZone_);
}

}  // namespace game
