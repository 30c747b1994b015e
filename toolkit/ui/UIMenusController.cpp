/*
 * Ties a group of menus to one shared stack and routes the back key through it. At creation it
 * collects the menus and gives each a reference to itself, then shows the default one and hides
 * the rest. After that the menus maintain the stack themselves, calling PushPopup from Show and
 * PopPopup from Hide.
 */
#include "toolkit/ui/UIMenusController.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/ui/UIMenuBase.h"

namespace toolkit {

UIMenusController::UIMenusController(const UIMenusController& other)
    : engine::Component(other), defaultMenu(other.defaultMenu) {}

void UIMenusController::Visit(engine::FieldVisitor& v) { engine::Field(v, "defaultMenu", defaultMenu); }

void UIMenusController::OnCreate() {
    // Must run first: Show and Hide reach the stack through the controller reference set here, and
    // the hiding below walks the list it fills.
    InitSubMenus();
    if (UIMenuBase* menu = defaultMenu.Get()) {
        menu->Show();
        HideAllExcept(menu);
    } else {
        HideAll();
    }
}

void UIMenusController::OnUpdate() {
    if (engine::Input::GetKeyUp(engine::Key::Back)) PressBack();
}

void UIMenusController::InitSubMenus() {
    // Keeps a repeated call from listing the same menus twice.
    AllSubMenus.clear();
    for (UIMenuBase* menu : Owner().GetComponentsInChildren<UIMenuBase>(engine::Search{true, false})) {
        AllSubMenus.emplace_back(menu);
        InitSubMenu(*menu);
    }
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) { menu.SetMenuController(this); }

void UIMenusController::PushPopup(UIMenuBase& menu) { popupStack.emplace_back(&menu); }

void UIMenusController::PopPopup(UIMenuBase& menu) {
    // Entries of destroyed menus go too.
    std::erase_if(popupStack, [&menu](const engine::Ref<UIMenuBase>& m) { return !m || m.Get() == &menu; });
}

void UIMenusController::HideAll() { HideAllExcept(nullptr); }

void UIMenusController::HideAllExcept(UIMenuBase* menu) {
    // A copy: Hide may change what the list holds through the menus' listeners.
    const std::vector<engine::Ref<UIMenuBase>> menus = AllSubMenus;
    for (const auto& ref : menus)
        if (UIMenuBase* m = ref.Get(); m && m != menu) m->Hide();
}

bool UIMenusController::PressBack() {
    // A copy, because OnBack may call Hide, whose PopPopup erases from popupStack during the walk.
    // With [A, B] on the stack and hideOnBack set only on A, B declines and A is hidden.
    const std::vector<engine::Ref<UIMenuBase>> stack = popupStack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (UIMenuBase* m = it->Get(); m && m->OnBack()) return true;
    return false;
}

}  // namespace toolkit
