#pragma once

#include "engine/core/Object.h"
#include "toolkit/ui/UIMenuBase.h"

namespace game {

class AppController;

// Base of the game's screens: a menu that knows the application controller.
// The interface root hands it over at creation and calls OnSetup, where a
// screen subscribes to the game's events.
class UIMenu : public toolkit::UIMenuBase {
public:
    engine::Ref<AppController> appController;

    void Setup(AppController* app);
    virtual void OnSetup() {}
};

}  // namespace game
