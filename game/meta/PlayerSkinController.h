#pragma once

#include "game/meta/CustomizableController.h"
#include "game/meta/PlayerSkinDef.h"

namespace game {

class AppController;

// Player skins: the list of MetaDef.playerSkins; applying one re-creates the
// run's character from its template.
class PlayerSkinController : public CustomizableController<PlayerSkinDef, PlayerSkinData> {
public:
    explicit PlayerSkinController(AppController& app);
};

}  // namespace game
