/*
 * Fills the type registry with the game's screens and widgets, tying each quoted name to a C++
 * type and to the methods data may call by name. RegisterUiScreenTypes is the entry point: it
 * registers UIMenu, then the in-run types, and hands the rest to two local helpers and
 * RegisterDebugTypes. Screens declare UIMenu as their base, while plain widgets declare none or
 * their own base. The compiler checks the method pointers but not the quoted names, so a changed
 * or mistyped name only shows when data asks for it.
 */
#include "game/ui/UiScreenTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ui/FreeCoinsRVButton.h"
#include "game/ui/UIAmbiancesProgression.h"
#include "game/ui/UIAmbiancesProgressionLevel.h"
#include "game/ui/PauseOnFocusLoss.h"
#include "game/ui/SizePrefabUI.h"
#include "game/ui/UIBestScorePanel.h"
#include "game/ui/UICharacPanel.h"
#include "game/ui/UICharacSlot.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIChestRoomKeys.h"
#include "game/ui/UIChestRoomPopup.h"
#include "game/ui/UICoins.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIDisplayOnTouch.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGaugeMultiply.h"
#include "game/ui/UIHouse.h"
#include "game/ui/UIHud.h"
#include "game/ui/UIInventoryCount.h"
#include "game/ui/UILevelRewardsPopup.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIPickupsPanel.h"
#include "game/ui/UIRootController.h"
#include "game/ui/UISection.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopScene.h"
#include "game/ui/UIValueForGaugeMultiply.h"
#include "game/ui/UIVehicleSlot.h"
#include "game/ui/UIVictory.h"
#include "game/ui/debug/DebugTypes.h"

namespace game {

namespace {

// The end screens, the main menu and the settings, with their widgets.
void RegisterEndAndMenuScreens(engine::TypeRegistry& registry) {
    // UIMenu is already in the registry at this point, since RegisterUiScreenTypes adds it before
    // calling this helper.
    registry.RegisterComponent<UIMainMenu>("UIMainMenu")
        .InheritsFrom<UIMenu>()
        .Method("StartGame", &UIMainMenu::StartGame)
        .Method("RVStartRich", &UIMainMenu::RVStartRich)
        .Method("OpenShop", &UIMainMenu::OpenShop)
        .Method("OpenPickupsShop", &UIMainMenu::OpenPickupsShop)
        .Method("OpenSettings", &UIMainMenu::OpenSettings)
        .Method("OpenHouse", &UIMainMenu::OpenHouse)
        .Method("UpdateHouseNotif", &UIMainMenu::UpdateHouseNotif)
        .Method("OnCurrencyChange", &UIMainMenu::OnCurrencyChange);
    // A full screen like the main menu, so it also needs the UIMenu base for its closing animation
    // to finish properly.
    registry.RegisterComponent<UISettings>("UISettings")
        .InheritsFrom<UIMenu>()
        .Method("InitVibrate", &UISettings::InitVibrate)
        .Method("InitSounds", &UISettings::InitSounds)
        .Method("ShowGdpr", &UISettings::ShowGdpr)
        .Method("Close", &UISettings::Close);
    // Quit and ShowLevelRewardsIfNeeded do the same thing, as Quit only forwards; both names stay
    // callable from data. MultiplyCurrencies is left out because it takes the gauge as its
    // argument and is reached through the gauge's OnStop event, which UIVictory subscribes to in
    // OnSetup.
    registry.RegisterComponent<UIVictory>("UIVictory")
        .InheritsFrom<UIMenu>()
        .Method("ShowContinuesButton", &UIVictory::ShowContinuesButton)
        .Method("CollectAndContinue", &UIVictory::CollectAndContinue)
        .Method("Quit", &UIVictory::Quit)
        .Method("SimpleQuit", &UIVictory::SimpleQuit)
        .Method("ShowLevelRewardsIfNeeded", &UIVictory::ShowLevelRewardsIfNeeded)
        .Method("ShowChestRoom", &UIVictory::ShowChestRoom);
    // A widget inside a screen, so no UIMenu base. Setup is not callable by name: UIVictory calls
    // it from code with the run's score, just before StartGauge.
    registry.RegisterComponent<UIValueForGaugeMultiply>("UIValueForGaugeMultiply")
        .Method("StartGauge", &UIValueForGaugeMultiply::StartGauge)
        .Method("ButtonTapped", &UIValueForGaugeMultiply::ButtonTapped);
    // Unlike UIValueForGaugeMultiply, this gauge also exposes Setup by name, along with separate
    // calls to start and stop it.
    registry.RegisterComponent<UIGaugeMultiply>("UIGaugeMultiply")
        .Method("Setup", &UIGaugeMultiply::Setup)
        .Method("StartGauge", &UIGaugeMultiply::StartGauge)
        .Method("StopGauge", &UIGaugeMultiply::StopGauge);
    // Like UIVictory it exposes a Quit, but each name is looked up on its own type, so the two do
    // not clash.
    registry.RegisterComponent<UIGameOver>("UIGameOver")
        .InheritsFrom<UIMenu>()
        .Method("ShowRespawn", &UIGameOver::ShowRespawn)
        .Method("Revive", &UIGameOver::Revive)
        .Method("NoThanks", &UIGameOver::NoThanks)
        .Method("Quit", &UIGameOver::Quit);
    registry.RegisterComponent<UIHouse>("UIHouse")
        .InheritsFrom<UIMenu>()
        .Method("OnRoomChanged", &UIHouse::OnRoomChanged)
        .Method("Back", &UIHouse::Back)
        .Method("Close", &UIHouse::Close)
        .Method("UpgradeCurrent", &UIHouse::UpgradeCurrent)
        .Method("FreeUpgrade", &UIHouse::FreeUpgrade)
        .Method("DoQuit", &UIHouse::DoQuit);
    // UIVictory opens this popup from code, because its Show takes the callback that leads on to
    // SimpleQuit. Only the methods that data calls by name are listed here.
    registry.RegisterComponent<UIChestRoomPopup>("UIChestRoomPopup")
        .InheritsFrom<UIMenu>()
        .Method("MoreAttemptsButtonClicked", &UIChestRoomPopup::MoreAttemptsButtonClicked)
        .Method("HideWithIsOrCallback", &UIChestRoomPopup::HideWithIsOrCallback);
    // Opened from code as well: UIVictory passes the reward and three callbacks, for leaving,
    // applying the unlock and equipping the skin, none of which data could supply by name.
    registry.RegisterComponent<UILevelRewardsPopup>("UILevelRewardsPopup")
        .InheritsFrom<UIMenu>()
        .Method("Continue", &UILevelRewardsPopup::Continue)
        .Method("EquipAndContinue", &UILevelRewardsPopup::EquipAndContinue)
        .Method("HideWithCallback", &UILevelRewardsPopup::HideWithCallback);
    // UIVictory calls Refresh on each showing, and data can call it too. Setup needs the
    // application controller and is therefore left to UIVictory::OnSetup.
    registry.RegisterComponent<UIAmbiancesProgression>("UIAmbiancesProgression")
        .Method("Refresh", &UIAmbiancesProgression::Refresh)
        .Method("Victory", &UIAmbiancesProgression::Victory);
    registry.RegisterComponent<UIAmbiancesProgressionLevel>("UIAmbiancesProgressionLevel")
        .Method("ShowBonus", &UIAmbiancesProgressionLevel::ShowBonus);
    registry.RegisterComponent<UIChest>("UIChest").Method("OnTouch", &UIChest::OnTouch);
    registry.RegisterComponent<FreeCoinsRVButton>("FreeCoinsRVButton").Method("OnClick", &FreeCoinsRVButton::OnClick);
}

// The skin shop and the pickup shop: the screen, its panels and their cells.
void RegisterShopScreens(engine::TypeRegistry& registry) {
    // The only type in this helper with the UIMenu base: the shop is the screen, and the panels
    // and cells below are parts placed in it.
    registry.RegisterComponent<UIShop>("UIShop").InheritsFrom<UIMenu>().Method("Close", &UIShop::Close);
    registry.RegisterComponent<UIShopScene>("UIShopScene")
        .Method("PreviewCurrent", &UIShopScene::PreviewCurrent)
        .Method("PlayGachaCompleteFx", &UIShopScene::PlayGachaCompleteFx);
    // The panel is not a screen, so its methods are registered directly and it has no link to
    // UIMenu.
    registry.RegisterComponent<UICharacPanel>("UICharacPanel")
        .Method("DrawGacha", &UICharacPanel::DrawGacha)
        .Method("RefreshGachaButton", &UICharacPanel::RefreshGachaButton)
        .Method("SelectCurrent", &UICharacPanel::SelectCurrent)
        .Method("ReselectLast", &UICharacPanel::ReselectLast);
    // Shares the names SelectCurrent and ReselectLast with UICharacPanel, each bound to its own
    // class, so the pointer must change along with the type when one block is copied to make
    // another.
    registry.RegisterComponent<UIPickupsPanel>("UIPickupsPanel")
        .Method("SelectCurrent", &UIPickupsPanel::SelectCurrent)
        .Method("ReselectLast", &UIPickupsPanel::ReselectLast);
    // The cells are registered without methods: data can name the type, but there is nothing on it
    // to call by name.
    registry.RegisterComponent<UICharacSlot>("UICharacSlot");
    registry.RegisterComponent<UIVehicleSlot>("UIVehicleSlot");
}

}  // namespace

// Call this to make the interface types known by name; a new screen or widget needs its entry here
// or in one of the helpers before data can refer to it.
void RegisterUiScreenTypes(engine::TypeRegistry& registry) {
    // Every screen registers with .InheritsFrom<UIMenu>() so that its
    // animation's end reaches DisableNow.
    registry.RegisterComponent<UIMenu>("UIMenu").InheritsFrom<toolkit::UIMenuBase>();

    // The interface root, the in-run screen, the HUD and the popups.
    registry.RegisterComponent<UIRootController>("UIRootController")
        .Method("ShowMainMenu", &UIRootController::ShowMainMenu)
        .Method("ShowCoreGame", &UIRootController::ShowCoreGame)
        .Method("ShowGameOver", &UIRootController::ShowGameOver)
        .Method("ShowVictory", &UIRootController::ShowVictory);
    // A popup counts as a screen here: it takes the UIMenu base just as the full screens do.
    registry.RegisterComponent<UIConfirmPopup>("UIConfirmPopup")
        .InheritsFrom<UIMenu>()
        .Method("Confirm", &UIConfirmPopup::Confirm)
        .Method("Cancel", &UIConfirmPopup::Cancel);
    registry.RegisterComponent<UIDisplayOnTouch>("UIDisplayOnTouch");
    registry.RegisterComponent<UICoreGame>("UICoreGame")
        .InheritsFrom<UIMenu>()
        .Method("TryQuit", &UICoreGame::TryQuit)
        .Method("CleanUI", &UICoreGame::CleanUI);
    registry.RegisterComponent<UIPause>("UIPause")
        .InheritsFrom<UIMenu>()
        .Method("Resume", &UIPause::Resume)
        .Method("OnGamePaused", &UIPause::OnGamePaused)
        .Method("OnGameResuming", &UIPause::OnGameResuming)
        .Method("OnGameResumed", &UIPause::OnGameResumed);
    // Registered by type alone, like UIHud and UIInventoryCount below, with no method callable by
    // name.
    registry.RegisterComponent<PauseOnFocusLoss>("PauseOnFocusLoss");
    registry.RegisterComponent<UIHud>("UIHud");
    registry.RegisterComponent<UIInventoryCount>("UIInventoryCount");
    // The base is UIInventoryCount, registered just above, and not UIMenu: this is a counter
    // within the interface rather than a screen.
    registry.RegisterComponent<UICoins>("UICoins")
        .InheritsFrom<UIInventoryCount>()
        .Method("RefreshCurrency", &UICoins::RefreshCurrency);
    // Also built on UIInventoryCount. It registers its own RefreshCurrency, bound to this class
    // and separate from the one of UICoins.
    registry.RegisterComponent<UIChestRoomKeys>("UIChestRoomKeys")
        .InheritsFrom<UIInventoryCount>()
        .Method("UpdateVisibility", &UIChestRoomKeys::UpdateVisibility)
        .Method("RefreshCurrency", &UIChestRoomKeys::RefreshCurrency)
        .Method("OnCollectKey", &UIChestRoomKeys::OnCollectKey);
    registry.RegisterComponent<UILevelSectionsProgression>("UILevelSectionsProgression")
        .Method("InitSections", &UILevelSectionsProgression::InitSections);
    registry.RegisterComponent<UISection>("UISection");
    registry.RegisterComponent<SizePrefabUI>("SizePrefabUI");
    registry.RegisterComponent<UIBestScorePanel>("UIBestScorePanel");

    // The end screens, the main menu and the settings.
    RegisterEndAndMenuScreens(registry);
    RegisterShopScreens(registry);
    // The debug types keep their own registration function, so changes to them stay out of this
    // file, but they join the same registry.
    RegisterDebugTypes(registry);
}

}  // namespace game
