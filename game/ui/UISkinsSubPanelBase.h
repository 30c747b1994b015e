#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class AppController;

// One panel of a shop: a grid of item slots and the buttons acting on the
// selected one. The shop talks to its panels through this base only.
class UISkinsSubPanelBase : public engine::Component {
public:
    engine::Callback<bool> onVisibilityChanged;  // true when shown, false when hidden

    virtual void Setup(AppController* app) = 0;
    // Rebuilds the slots when full; otherwise refreshes them in place.
    virtual void Refresh(bool full) = 0;
    virtual void SelectCurrent() = 0;
    virtual void ReselectLast() = 0;
    virtual void OnShow() { onVisibilityChanged.Invoke(true); }
    virtual void OnHide() { onVisibilityChanged.Invoke(false); }
    virtual std::string GetTabTitle() const = 0;
};

}  // namespace game
