#include "game/ui/UIMenu.h"

#include "game/app/AppController.h"
#include "game/run/CoreController.h"

namespace game {

void UIMenu::Setup(AppController* app) {
    appController = app;
    OnSetup();
}

CoreController* UIMenu::Core() const {
    AppController* app = appController.Get();
    return app ? app->coreGame.Get() : nullptr;
}

}  // namespace game
