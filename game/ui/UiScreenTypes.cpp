#include "game/ui/UiScreenTypes.h"

#include "engine/serial/TypeRegistry.h"
#include "game/ui/PauseOnFocusLoss.h"
#include "game/ui/SizePrefabUI.h"
#include "game/ui/UIBestScorePanel.h"
#include "game/ui/UICoins.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIDisplayOnTouch.h"
#include "game/ui/UIHud.h"
#include "game/ui/UIInventoryCount.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRootController.h"
#include "game/ui/UISection.h"

namespace game {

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
    registry.RegisterComponent<PauseOnFocusLoss>("PauseOnFocusLoss");
    registry.RegisterComponent<UIHud>("UIHud");
    registry.RegisterComponent<UIInventoryCount>("UIInventoryCount");
    registry.RegisterComponent<UICoins>("UICoins")
        .InheritsFrom<UIInventoryCount>()
        .Method("RefreshCurrency", &UICoins::RefreshCurrency);
    registry.RegisterComponent<UILevelSectionsProgression>("UILevelSectionsProgression")
        .Method("InitSections", &UILevelSectionsProgression::InitSections);
    registry.RegisterComponent<UISection>("UISection");
    registry.RegisterComponent<SizePrefabUI>("SizePrefabUI");
    registry.RegisterComponent<UIBestScorePanel>("UIBestScorePanel");
}

}  // namespace game
