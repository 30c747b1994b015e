/*
 * Reacts to the character touching a trigger: a pickup, a group of doors and a key are looked up
 * one after the other from the touched body upward, so one contact can serve more than one of
 * them.
 */
#include "game/player/PickUpItemHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/serial/FieldVisitor.h"
#include "game/track/ChestRoomKey.h"
#include "game/track/Doors.h"
#include "game/track/PickUpItem.h"

namespace game {

void PickUpItemHandler::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "GoodItem", GoodItem);
    engine::Field(v, "BadItem", BadItem);
    engine::Field(v, "keyItem", keyItem);
}

void PickUpItemHandler::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& body = other.Owner();
    // An item already in use is skipped, so a repeated contact does not report it again. A Value
    // of 0 plays BadItem.
    if (PickUpItem* item = body.GetComponentInParent<PickUpItem>(); item && !item->IsUse()) {
        item->UseItem();
        (item->Value() <= 0 ? BadItem : GoodItem).Play(&GetTransform());
        onPickUpItem(*item);
    }
    // The whole group goes, whether or not the touched member was still there.
    if (Doors* doors = body.GetComponentInParent<Doors>()) doors->DisableDoors();
    if (ChestRoomKey* key = body.GetComponentInParent<ChestRoomKey>(); key && !key->IsUsed()) {
        key->UseKey();
        if (keyItem.HasSomethingToPlay()) keyItem.Play(&GetTransform());
    }
}

}  // namespace game
