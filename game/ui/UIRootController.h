#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AppController;
class UICoreGame;
class UIHud;
class UIMenu;

// The interface root: hands every menu below it the application controller,
// sets up the HUD, and switches the main screen as the run and the
// application announce it (the main menu when a run is left, the in-run
// screen at a start or a revive, game over, victory). Each switch shows the
// screen and hides every other menu; a screen left unset is skipped and the
// others are still hidden. Sits next to the UIMenusController.
// Data: {"type": "UIRootController", "appController": "#App:AppController", "mainMenu": "#MainMenu",
//        "coreGame": "#CoreGame:UICoreGame", "gameOver": "#GameOver", "victory": "#Victory", "hud": "#Hud:UIHud"}
class UIRootController : public engine::Component {
public:
    engine::Ref<AppController> appController;
    engine::Ref<UIMenu> mainMenu;
    engine::Ref<UICoreGame> coreGame;
    engine::Ref<UIMenu> gameOver;
    engine::Ref<UIMenu> victory;
    engine::Ref<UIHud> hud;

    void Visit(engine::FieldVisitor& v) override;

    void ShowMainMenu();
    void ShowCoreGame();
    void ShowGameOver();
    void ShowVictory();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void ShowScreen(UIMenu* screen);
};

}  // namespace game
