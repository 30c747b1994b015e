/*
 * Connects the application's and the run's events to the main screens. OnCreate hands the
 * controller to the menus and the HUD and then subscribes; OnStart shows the main menu; from then
 * on each event goes through ShowScreen, which swaps the visible screen.
 */
#include "game/ui/UIRootController.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIHud.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/UIMenusController.h"

namespace game {

void UIRootController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "appController", appController);
    engine::Field(v, "mainMenu", mainMenu);
    engine::Field(v, "coreGame", coreGame);
    engine::Field(v, "gameOver", gameOver);
    engine::Field(v, "victory", victory);
    engine::Field(v, "hud", hud);
}

void UIRootController::OnCreate() {
    AppController* app = appController.Get();
    if (!app) engine::Log::Error("UIRootController has no appController: the screens never switch", this);
    // Setup comes before the early return below, so each menu's OnSetup runs even when there is no
    // application, with a null controller.
    for (UIMenu* menu : Owner().GetComponentsInChildren<UIMenu>(engine::Search{true, true})) menu->Setup(app);
    if (UIHud* h = hud.Get()) h->Setup(app);
    if (!app) return;
    app->onGameExited.AddListener(this, [this] { ShowMainMenu(); }, "UIRootController.ShowMainMenu");
    app->onLevelCleared.AddListener(this, [this] { ShowVictory(); }, "UIRootController.ShowVictory");
    // The run's events are connected only if the run controller is already set at this moment; it
    // is not looked for again later.
    if (CoreController* core = app->coreGame.Get()) {
        core->onGameStarted.AddListener(this, [this] { ShowCoreGame(); }, "UIRootController.ShowCoreGame");
        core->onRevive.AddListener(this, [this] { ShowCoreGame(); }, "UIRootController.ShowCoreGame");
        core->onGameOver.AddListener(this, [this] { ShowGameOver(); }, "UIRootController.ShowGameOver");
    }
}

void UIRootController::OnStart() {
    // Calls Show directly and not ShowScreen, so the other menus are not hidden at this point.
    if (UIMenu* menu = mainMenu.Get()) menu->Show();
}

void UIRootController::ShowMainMenu() { ShowScreen(mainMenu.Get()); }
void UIRootController::ShowCoreGame() { ShowScreen(coreGame.Get()); }
void UIRootController::ShowGameOver() { ShowScreen(gameOver.Get()); }
void UIRootController::ShowVictory() { ShowScreen(victory.Get()); }

void UIRootController::ShowScreen(UIMenu* screen) {
    // The new screen is shown before the others are hidden. With a null screen there is nothing to
    // spare, so HideAllExcept covers every menu.
    if (screen) screen->Show();
    if (auto* menus = Owner().GetComponent<toolkit::UIMenusController>())
        menus->HideAllExcept(screen);
}

}  // namespace game
