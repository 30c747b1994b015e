/*
 * Holds the current pickup skin and hands out its good or bad model by pickup type.
 */
#include "game/run/PickupSkinProvider.h"

#include "engine/serial/FieldVisitor.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

void PickupSkinProvider::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "onSkinChanged", onSkinChanged);
}

void PickupSkinProvider::SetSkin(std::shared_ptr<PickupsSkinDef> newSkin) {
    // Compared before the move empties newSkin. The event comes after the assignment, so a
    // listener that calls GetSkin gets the new model.
    const bool changed = newSkin != skin;
    skin = std::move(newSkin);
    if (changed) onSkinChanged();
}

engine::SceneObject* PickupSkinProvider::GetSkin(TypeItem typeItem) const {
    if (!skin || !IsRunFeatureActive(toolkit::ABFeatures::Pickups_Skins)) return nullptr;
    switch (typeItem) {
        case TypeItem::Rich: return skin->prefabGood.Get();
        case TypeItem::Poor: return skin->prefabBad.Get();
    }
    return nullptr;
}

}  // namespace game
