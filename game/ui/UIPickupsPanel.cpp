/*
 * Ties the shared skins panel to the pickup skins, through their controller and their name keys.
 */
#include "game/ui/UIPickupsPanel.h"

#include "game/app/AppController.h"

namespace game {

UIPickupsPanel::Controller* UIPickupsPanel::GetController() const {
    AppController* app = App();
    return app ? &app->GetPickupsSkinsController() : nullptr;
}

// An id of "car" gives "vehicle_car".
std::string UIPickupsPanel::NameKey(const PickupsSkinDef& def) const { return "vehicle_" + def.Id(); }

}  // namespace game
