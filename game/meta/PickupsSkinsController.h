#pragma once

#include "game/meta/CustomizableController.h"
#include "game/meta/PickupsSkinDef.h"

namespace game {

class AppController;

// Pickup skins: the list of MetaDef.pickupsSkins; applying one hands it to
// the run's pickup skin provider.
class PickupsSkinsController : public CustomizableController<PickupsSkinDef, PickupsSkinData> {
public:
    explicit PickupsSkinsController(AppController& app);
};

}  // namespace game
