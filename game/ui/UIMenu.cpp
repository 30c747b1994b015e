#include "game/ui/UIMenu.h"

#include "game/app/AppController.h"

namespace game {

void UIMenu::Setup(AppController* app) {
    appController = app;
    OnSetup();
}

}  // namespace game
