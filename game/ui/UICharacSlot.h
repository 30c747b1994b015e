#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/meta/CustomizableData.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/ui/UISkinSlot.h"

namespace game {

// A player-skin cell. During a draw its animator's "GachaOn" lights it while
// the highlight passes over it; the won skin's cell keeps it and shows
// gachaResultFx.
// Data: {"type": "UICharacSlot", ..., "gachaResultFx": "#Won"}
class UICharacSlot : public UISkinSlot<PlayerSkinDef, PlayerSkinData> {
public:
    engine::Ref<engine::SceneObject> gachaResultFx;

    static constexpr const char* kGachaOn = "GachaOn";

    void Visit(engine::FieldVisitor& v) override;

    void SetGachaHighlight(bool highlight);
    void SetAsGachaResult();
    bool GachaHighlighted() const;

protected:
    void ResetLooks() override;
};

}  // namespace game
