#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/UIMenu.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace toolkit {
class TextWrapper;
class UIIncrementableCounter;
}  // namespace toolkit

namespace game {

class CoreController;
class FreeCoinsRVButton;
class HouseBuildingController;
class UIConfirmPopup;
class UIHouse;
class UISettings;
class UIShop;

// The screen between runs: the next level's number, the best score, PLAY,
// START RICH (a richer character for a rewarded video, under "Start_Rich"),
// the settings popup, the shop buttons and a free-coins offer while a video
// is available.
//
// The house button (with its badge while a room can be paid now) opens the
// house; right after showing, the menu may open the house by itself or offer
// it in a popup, as the house controller says.
//
// The shop buttons open the skin shop and the pickup shop while their
// features are on; without "Shop_Player_Skins" the skin button plays the
// "coming soon" bubble. After the first skin won in the chest room the menu
// opens the skin shop by itself, once.
// Wireable: StartGame, RVStartRich, OpenShop, OpenPickupsShop, OpenSettings,
// OpenHouse.
class UIMainMenu : public UIMenu {
public:
    engine::Ref<toolkit::TextWrapper> version;              // optional
    engine::Ref<toolkit::UIIncrementableCounter> level;      // optional: the next level's number
    engine::Ref<toolkit::UIIncrementableCounter> bestScore;  // optional
    engine::Ref<UISettings> settings;
    bool hasCrossPromo = false;  // leaving for a shop or the settings hides the cross-promotion
    engine::Ref<engine::SceneObject> StartRichButton;
    engine::Ref<engine::Animator> shopComingSoonAnim;  // trigger "Show"
    engine::Ref<engine::SceneObject> shopPickupsButton;
    engine::Ref<UIShop> shopSkins;    // optional: without it the skin button says "coming soon"
    engine::Ref<UIShop> shopPickups;  // optional
    engine::Ref<FreeCoinsRVButton> freeCoins;      // optional: shown while a video is available
    engine::Ref<engine::SceneObject> houseButton;  // optional
    engine::Ref<UIHouse> houseMenu;                // optional: without it the house never opens
    engine::Ref<engine::SceneObject> houseNotif;   // optional: the badge on the house button
    engine::Ref<UIConfirmPopup> housePopup;        // optional: the invitation back to the house

    void Visit(engine::FieldVisitor& v) override;

    void OnSetup() override;
    void Show() override;
    void Hide() override;
    void StartGame();
    void RVStartRich();
    void OpenShop();
    void OpenPickupsShop();
    void OpenSettings();
    void OpenHouse();
    void UpdateHouseNotif();
    void OnCurrencyChange() { UpdateHouseNotif(); }

    bool RichStartPending() const { return richStartPending_; }

    static constexpr const char* kComingSoonTrigger = "Show";

private:
    bool InWarmup() const;
    void ComingSoon();
    void OpenShopScreen(UIShop& shop);
    void HideCrossPromo();
    HouseBuildingController* HouseRules() const;
    // One frame end after the show, when every screen is set up.
    engine::Routine HouseOnboarding();
    engine::Routine ShopOnboarding();

    bool richStartPending_ = false;
};

}  // namespace game
