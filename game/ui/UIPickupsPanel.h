#pragma once

#include "game/meta/CustomizableData.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/ui/UISkinsSubPanel.h"
#include "game/ui/UIVehicleSlot.h"

namespace game {

// The pickup skins: each cell with the models, the level it unlocks at, and
// its price for those who will not wait.
class UIPickupsPanel : public UISkinsSubPanel<PickupsSkinDef, PickupsSkinData, UIVehicleSlot> {
public:
    Controller* GetController() const override;

protected:
    std::string NameKey(const PickupsSkinDef& def) const override;
};

}  // namespace game
