/*
 * Fits the generic CustomizableController to player skins through four hooks for listing, saving,
 * applying and paying. They capture the application by reference, so it must outlive this
 * controller.
 */
#include "game/meta/PlayerSkinController.h"

#include "game/app/AppController.h"
#include "game/meta/MetaDef.h"
#include "game/run/CoreController.h"

namespace game {

namespace {

PlayerSkinController::Hooks MakeHooks(AppController& app) {
    PlayerSkinController::Hooks hooks;
    hooks.itemList = [&app] {
        // Asked anew at each call; until the tuning is set, the list is simply empty.
        return app.metaDef ? app.metaDef->playerSkins : std::vector<std::shared_ptr<PlayerSkinDef>>{};
    };
    hooks.savedList = [](SavedData& data) -> PlayerSkinsData& { return data.playerSkins; };
    hooks.apply = [&app](const std::shared_ptr<PlayerSkinDef>& def) {
        // Applying has no effect while there is no run.
        if (CoreController* core = app.coreGame.Get()) core->SetPlayerSkin(def);
    };
    hooks.pay = [&app](const TransactionUnit<SavedDataTUType>& cost) { return app.TryPayCost(cost); };
    return hooks;
}

}  // namespace

PlayerSkinController::PlayerSkinController(AppController& app)
    : CustomizableController(app.savedDataController, MakeHooks(app)) {}

}  // namespace game
