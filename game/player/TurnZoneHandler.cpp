/*
 * Turns contact with an unused turn zone into an onTurn call for its section. The zone is marked
 * used before listeners run; one without a section stays unmarked and warns on each entry.
 */
#include "game/player/TurnZoneHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/run/Section.h"
#include "game/track/TurnZone.h"

namespace game {

void TurnZoneHandler::OnTriggerEnter(engine::Collider& other) {
    TurnZone* zone = other.Owner().GetComponentInParent<TurnZone>();
    if (!zone || zone->IsTurn()) return;
    Section* section = zone->GetSection();
    if (!section) {
        engine::Log::Warning("TurnZone '" + zone->Owner().Name() + "' belongs to no section: no turn", zone);
        return;
    }
    zone->UseTurn();
    onTurn(*section);
}

}  // namespace game
