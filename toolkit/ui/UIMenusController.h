#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {

class UIMenuBase;

// Owns the menus below its node: finds them at creation (inactive ones too),
// shows the default menu and hides the others, keeps the order in which menus
// were shown, and gives the back key to the most recent menu that takes it.
// Data: {"type": "UIMenusController", "defaultMenu": "#MainMenu:UIMainMenu"}
class UIMenusController : public engine::Component {
public:
    engine::Ref<UIMenuBase> defaultMenu;
    // Every menu below this node, found at creation, in hierarchy order.
    std::vector<engine::Ref<UIMenuBase>> AllSubMenus;
    // Shown menus in show order, most recent last; a menu shown twice stands twice.
    std::vector<engine::Ref<UIMenuBase>> popupStack;

    UIMenusController() = default;
    // A copy keeps the designer fields only: its menus are found again.
    UIMenusController(const UIMenusController& other);

    void Visit(engine::FieldVisitor& v) override;

    void PushPopup(UIMenuBase& menu);
    // Removes every entry of the menu.
    void PopPopup(UIMenuBase& menu);
    // Hide() on every menu, shown or not, in AllSubMenus order.
    void HideAll();
    // The same, skipping `menu` (none: every menu).
    void HideAllExcept(UIMenuBase* menu);
    void InitSubMenus();
    virtual void InitSubMenu(UIMenuBase& menu);
    void ShowDebug(bool show) {}

    // The back key's rule: OnBack() on a copy of the stack from the most
    // recent menu down, stopping at the first that takes it. Returns whether
    // one did. The key and the automation's "back" both come here.
    bool PressBack();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace toolkit
