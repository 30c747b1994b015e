#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ui/UIMenuBase.h"

namespace game {

class AppController;
class CoreController;

// Base of the game's screens: a menu that knows the application controller.
// The interface root hands it over at creation and calls OnSetup, where a
// screen subscribes to the game's events.
class UIMenu : public toolkit::UIMenuBase {
public:
    engine::Ref<AppController> appController;

    void Setup(AppController* app);
    virtual void OnSetup() {}

protected:
    // The run controller of the application, or none.
    CoreController* Core() const;
    // Shows or hides a part of the screen that may be left out of its data.
    static void SetPartShown(engine::SceneObject* part, bool shown) {
        if (part) part->SetActive(shown);
    }
    // The text of a key in the current language (formatted with args when
    // there are some); the key itself without a localization manager.
    static std::string Localized(const std::string& key, const std::vector<std::string>& args = {});
};

}  // namespace game
