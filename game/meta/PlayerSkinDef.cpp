/*
 * Reads a player skin: the shared CustomizableDef fields first, then its template and rarity.
 */
#include "game/meta/PlayerSkinDef.h"

#include "engine/anim/Animator.h"
#include "game/player/Player.h"

namespace game {

void PlayerSkinDef::Visit(engine::FieldVisitor& v) {
    CustomizableDef::Visit(v);
    engine::Field(v, "prefab", prefab);
    engine::Field(v, "rarity", rarity);
}

}  // namespace game
