/*
 * Runs a shop screen made of skin panels, one of them open at a time, with an optional stage,
 * camera move and character mode around it. OnSetup gathers the panels, Show opens the remembered
 * one and dresses the scene, and Hide undoes that. Close is the player's way out: it hides the
 * shop, brings the main menu back and asks for an interstitial. lastPanel_ links these steps, as
 * the panel to reopen and the one to tell when the shop hides.
 */
#include "game/ui/UIShop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/meta/PlayerSkinController.h"
#include "game/player/CamController.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UICharacPanel.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPickupsPanel.h"
#include "game/ui/UIShopScene.h"
#include "game/ui/UISkinsSubPanelBase.h"
#include "toolkit/fx/FX.h"

namespace game {

void UIShop::Visit(engine::FieldVisitor& v) {
    UIMenu::Visit(v);
    engine::Field(v, "characPanels", characPanels);
    engine::Field(v, "vehiclePanel", vehiclePanel);
    engine::Field(v, "worldScene", worldScene);
    engine::Field(v, "mainMenu", mainMenu);
    engine::Field(v, "shopCamTrigger", shopCamTrigger);
    engine::Field(v, "playerShopMode", playerShopMode);
    engine::Field(v, "gachaCompleteFx", gachaCompleteFx);
}

void UIShop::OnSetup() {
    allPanels_.clear();
    engine::Search everything;
    // OpenPanel leaves all panels but one inactive, so the search must include inactive objects to
    // find them.
    everything.includeInactive = true;
    for (UISkinsSubPanelBase* panel : Owner().GetComponentsInChildren<UISkinsSubPanelBase>(everything)) {
        allPanels_.emplace_back(panel);
        panel->Setup(appController.Get());
    }
    // The first panel found is the one opened until another has been.
    lastPanel_ = allPanels_.empty() ? nullptr : allPanels_.front().Get();
    for (const auto& ref : characPanels)
        if (UICharacPanel* panel = ref.Get()) {
            panel->onSelectionChanged.Add(this, [this] { OnCharacSelectionChanged(); });
            panel->onGachaComplete.Add(this, [this] { OnGachaComplete(); });
        }
    if (UIShopScene* stage = worldScene.Get()) {
        // The stage stays off until Show switches it on.
        stage->Owner().SetActive(false);
        stage->Setup(appController.Get());
    }
}

void UIShop::Show() { Show(nullptr); }

void UIShop::Show(UISkinsSubPanelBase* forcePanel) {
    // A forced panel replaces the remembered one, and so is also what the next plain Show opens.
    if (forcePanel) lastPanel_ = forcePanel;
    UIMenu::Show();
    if (UIShopScene* stage = worldScene.Get()) stage->Owner().SetActive(true);
    OpenPanel(lastPanel_.Get());
    CoreController* core = Core();
    // An empty trigger name means this shop leaves the camera alone.
    if (!shopCamTrigger.empty() && core)
        if (CamController* cam = core->cam.Get()) cam->ShopCam(shopCamTrigger);
    if (playerShopMode && core)
        if (Player* player = core->CurrentPlayer.Get()) player->ShopSkinMode();
    if (AppController* app = appController.Get()) {
        // Opening the shop, by a tap or by itself, lowers this flag, and it is saved at once so
        // the change outlasts a quit.
        app->Data().autoOpenShop = false;
        app->SaveData();
    }
}

void UIShop::OpenPanel(UISkinsSubPanelBase* panel) {
    if (!panel) return;
    for (const auto& ref : allPanels_) {
        UISkinsSubPanelBase* other = ref.Get();
        if (!other) continue;
        // The chosen panel is switched off too and on again below, but only the others get OnHide.
        other->Owner().SetActive(false);
        if (other != panel) other->OnHide();
    }
    panel->Owner().SetActive(true);
    // The panel is active before it is refreshed, and its current item is selected before OnShow
    // and the stage preview, which come last.
    panel->Refresh(true);
    panel->SelectCurrent();
    panel->OnShow();
    lastPanel_ = panel;
    if (UIShopScene* stage = worldScene.Get()) stage->PreviewCurrent();
}

void UIShop::Hide() {
    // Read before the base class hides the screen. Hide also reaches shops that are already
    // closed, for instance when the root hides every other menu, and those must not move the
    // camera or the character.
    const bool wasActive = Owner().ActiveSelf();
    UIMenu::Hide();
    AppController* app = appController.Get();
    if (!wasActive || !app) return;
    if (UISkinsSubPanelBase* panel = lastPanel_.Get()) panel->OnHide();
    if (UIShopScene* stage = worldScene.Get()) stage->Owner().SetActive(false);
    CoreController* core = Core();
    if (!core) return;
    if (CamController* cam = core->cam.Get()) cam->ExitShop();
    // Only a character that is in shop mode is taken out of it; a shop without playerShopMode
    // never put it there.
    if (Player* player = core->CurrentPlayer.Get(); player && player->ShopMode()) player->ExitShopSkinMode();
}

bool UIShop::Drawing() const {
    for (const auto& ref : characPanels)
        if (const UICharacPanel* panel = ref.Get(); panel && panel->Drawing()) return true;
    return false;
}

void UIShop::Close() {
    // A draw under way keeps the shop open, and a second close while it is hidden does not ask for
    // another interstitial.
    if (Drawing() || !IsShown()) return;
    Hide();
    if (UIMainMenu* menu = mainMenu.Get()) menu->Show();
    PublisherServices::Instance().ShowInterstitial();
}

bool UIShop::OnBack() {
    if (!IsShown()) return false;
    Close();
    // The key counts as handled even when Close refused because of a draw, so it does not go on to
    // another screen.
    return true;
}

void UIShop::OnGachaComplete() {
    // A stage plays its own effect; the code below serves shops that show the character in the
    // run's scene.
    if (UIShopScene* stage = worldScene.Get()) {
        stage->PlayGachaCompleteFx();
        return;
    }
    CoreController* core = Core();
    Player* player = core ? core->CurrentPlayer.Get() : nullptr;
    if (!player) return;
    // Beside the character rather than under it: choosing another skin at once
    // replaces the character, and the effect must not go with it.
    engine::Transform& at = player->GetTransform();
    toolkit::FX::TryPlayInstance(gachaCompleteFx.Get(), &at, at.Parent());
}

void UIShop::OnCharacSelectionChanged() {
    UIShopScene* stage = worldScene.Get();
    AppController* app = appController.Get();
    // Rebuilds the stage's character from the skin that is current after the change. Without a
    // stage nothing is done here.
    if (stage && app) stage->CreateCurrentPlayer(app->GetPlayerSkinController().GetCurrent());
}

}  // namespace game
