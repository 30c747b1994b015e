/*
 * Shared ground of the game's screens: it stores the application controller, reaches the run
 * through it and looks up translated texts.
 */
#include "game/ui/UIMenu.h"

#include "toolkit/localization/LocalizationManager.h"

#include "game/app/AppController.h"
#include "game/run/CoreController.h"

namespace game {

void UIMenu::Setup(AppController* app) {
    // Stored before OnSetup runs, so an override can already read appController, though it may be
    // null.
    appController = app;
    OnSetup();
}

CoreController* UIMenu::Core() const {
    AppController* app = appController.Get();
    return app ? app->coreGame.Get() : nullptr;
}

std::string UIMenu::Localized(const std::string& key, const std::vector<std::string>& args) {
    toolkit::LocalizationManager* loc = toolkit::LocalizationManager::Instance();
    if (!loc) return key;
    return args.empty() ? loc->Localize(key) : loc->LocalizeFormat(key, args);
}

}  // namespace game
