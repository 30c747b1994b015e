/*
 * Fits the generic CustomizableController to pickup skins by giving it four hooks: the item list,
 * the saved list, how a skin is applied and how it is paid for. The hooks hold the application by
 * reference and look up its tuning and run at each call, so the application must outlive this
 * controller.
 */
#include "game/meta/PickupsSkinsController.h"

#include "game/app/AppController.h"
#include "game/meta/MetaDef.h"
#include "game/run/CoreController.h"
#include "game/run/PickupSkinProvider.h"

namespace game {

namespace {

PickupsSkinsController::Hooks MakeHooks(AppController& app) {
    PickupsSkinsController::Hooks hooks;
    hooks.itemList = [&app] {
        return app.metaDef ? app.metaDef->pickupsSkins : std::vector<std::shared_ptr<PickupsSkinDef>>{};
    };
    hooks.savedList = [](SavedData& data) -> PickupsSkinsData& { return data.pickupsSkins; };
    hooks.apply = [&app](const std::shared_ptr<PickupsSkinDef>& def) {
        // Without a run or a provider there is nothing to show the skin on, so applying does
        // nothing.
        CoreController* core = app.coreGame.Get();
        if (core && core->pickupSkinProvider) core->pickupSkinProvider->SetSkin(def);
    };
    hooks.pay = [&app](const TransactionUnit<SavedDataTUType>& cost) { return app.TryPayCost(cost); };
    return hooks;
}

}  // namespace

PickupsSkinsController::PickupsSkinsController(AppController& app)
    : CustomizableController(app.savedDataController, MakeHooks(app)) {}

}  // namespace game
