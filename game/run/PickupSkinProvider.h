#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/track/TypeItem.h"

namespace engine {
class SceneObject;
}

namespace game {

class PickupsSkinDef;

// Hands the track's pickups the models of the current pickup skin.
class PickupSkinProvider : public engine::Component {
public:
    std::shared_ptr<PickupsSkinDef> skin;
    engine::Event onSkinChanged;

    void Visit(engine::FieldVisitor& v) override;

    // Raises onSkinChanged only for another skin.
    void SetSkin(std::shared_ptr<PickupsSkinDef> newSkin);
    // The model template for a pickup of this type; null under no skin or
    // without "Pickups_Skins" (the pickup then keeps its own models).
    engine::SceneObject* GetSkin(TypeItem typeItem) const;
};

}  // namespace game
