#include "game/ui/UiScreenTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ui/FreeCoinsRVButton.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGaugeMultiply.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIValueForGaugeMultiply.h"
#include "game/ui/UIVictory.h"

namespace game {

namespace {

// The end screens, the main menu and the settings, with their widgets.
void RegisterEndAndMenuScreens(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIMainMenu>("UIMainMenu")
        .InheritsFrom<UIMenu>()
        .Method("StartGame", &UIMainMenu::StartGame)
        .Method("RVStartRich", &UIMainMenu::RVStartRich)
        .Method("OpenShop", &UIMainMenu::OpenShop)
        .Method("OpenPickupsShop", &UIMainMenu::OpenPickupsShop)
        .Method("OpenSettings", &UIMainMenu::OpenSettings);
    registry.RegisterComponent<UISettings>("UISettings")
        .InheritsFrom<UIMenu>()
        .Method("InitVibrate", &UISettings::InitVibrate)
        .Method("InitSounds", &UISettings::InitSounds)
        .Method("ShowGdpr", &UISettings::ShowGdpr)
        .Method("Close", &UISettings::Close);
    registry.RegisterComponent<UIVictory>("UIVictory")
        .InheritsFrom<UIMenu>()
        .Method("ShowContinuesButton", &UIVictory::ShowContinuesButton)
        .Method("CollectAndContinue", &UIVictory::CollectAndContinue)
        .Method("Quit", &UIVictory::Quit)
        .Method("SimpleQuit", &UIVictory::SimpleQuit)
        .Method("ShowLevelRewardsIfNeeded", &UIVictory::ShowLevelRewardsIfNeeded)
        .Method("ShowChestRoom", &UIVictory::ShowChestRoom);
    registry.RegisterComponent<UIValueForGaugeMultiply>("UIValueForGaugeMultiply")
        .Method("StartGauge", &UIValueForGaugeMultiply::StartGauge)
        .Method("ButtonTapped", &UIValueForGaugeMultiply::ButtonTapped);
    registry.RegisterComponent<UIGaugeMultiply>("UIGaugeMultiply")
        .Method("Setup", &UIGaugeMultiply::Setup)
        .Method("StartGauge", &UIGaugeMultiply::StartGauge)
        .Method("StopGauge", &UIGaugeMultiply::StopGauge);
    registry.RegisterComponent<UIGameOver>("UIGameOver")
        .InheritsFrom<UIMenu>()
        .Method("ShowRespawn", &UIGameOver::ShowRespawn)
        .Method("Revive", &UIGameOver::Revive)
        .Method("NoThanks", &UIGameOver::NoThanks)
        .Method("Quit", &UIGameOver::Quit);
    registry.RegisterComponent<FreeCoinsRVButton>("FreeCoinsRVButton").Method("OnClick", &FreeCoinsRVButton::OnClick);
}

}  // namespace

void RegisterUiScreenTypes(engine::TypeRegistry& registry) {
    // Every screen registers with .InheritsFrom<UIMenu>() so that its
    // animation's end reaches DisableNow.
    registry.RegisterComponent<UIMenu>("UIMenu").InheritsFrom<toolkit::UIMenuBase>();
    RegisterEndAndMenuScreens(registry);
}

}  // namespace game
