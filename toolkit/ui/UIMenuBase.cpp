/*
 * Shows and hides a panel by switching its node and setting animator triggers, while telling
 * listeners and the owning controller. Show and Hide invoke their event before the controller's
 * stack changes, so a listener still sees the earlier stack. Hide either leaves DisableNow to the
 * animation's end event or, with no usable parameter, calls it directly.
 */
#include "toolkit/ui/UIMenuBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ui/UIMenusController.h"

namespace toolkit {

void UIMenuBase::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "animator", animator);
    engine::Field(v, "toEnableOnShow", toEnableOnShow);
    engine::Field(v, "hideOnBack", hideOnBack);
}

// An empty result for an inactive animator node sends Hide down its immediate path, where no
// animation has to finish. Only the name is compared, not the parameter's type.
std::optional<int> UIMenuBase::GetAnimParameter(const std::string& name) const {
    const engine::Animator* a = animator.Get();
    if (!a || !a->Owner().ActiveSelf()) return std::nullopt;
    const auto& parameters = a->Parameters();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

void UIMenuBase::OnCreate() {
    const engine::Animator* a = animator.Get();
    // Only a menu with a Hide trigger depends on the DisableNow event, so the others skip both
    // checks.
    if (!a || !a->HasParameter("Hide", engine::AnimatorParameterType::Trigger)) return;
    if (&a->Owner() != &Owner())
        engine::Log::Warning("Menu " + Owner().Name() +
                                 ": its animator is on another node, so the end of its hide animation cannot reach "
                                 "DisableNow",
                             this);
    else if (!engine::TypeRegistry::Instance().FindMethod(*this, "DisableNow"))
        engine::Log::Error("Menu " + Owner().Name() +
                               ": its type does not reach the method DisableNow; register it with "
                               "InheritsFrom<UIMenuBase>() or it never hides",
                           this);
}

void UIMenuBase::ResetTrigger(const std::string& id) {
    // A found parameter implies a live animator, so the dereference needs no check of its own.
    if (GetAnimParameter(id)) animator->ResetTrigger(id);
}

void UIMenuBase::Show() {
    // Must come first: GetAnimParameter ignores an animator on an inactive node, and that node is
    // normally this one.
    Owner().SetActive(true);
    if (engine::SceneObject* extra = toEnableOnShow.Get()) extra->SetActive(true);
    // A Hide trigger still pending from an earlier call could otherwise play and deactivate the
    // menu just shown.
    ResetTrigger("Hide");
    if (GetAnimParameter("Show")) animator->SetTrigger("Show");
    const std::string name = Owner().Name();
    onShow.Invoke(name);
    if (UIMenusController* controller = menuController.Get()) controller->PushPopup(*this);
}

void UIMenuBase::Hide() {
    const std::string name = Owner().Name();
    onHide.Invoke(name);
    // Leaves the stack before the animation plays, so a menu on its way out is no longer offered
    // the back key.
    if (UIMenusController* controller = menuController.Get()) controller->PopPopup(*this);
    ResetTrigger("Show");
    if (GetAnimParameter("Hide"))
        animator->SetTrigger("Hide");  // the animation's end calls DisableNow
    else
        DisableNow();
}

bool UIMenuBase::OnBack() {
    // Returning false lets the controller offer the key to the next menu down the stack.
    if (!hideOnBack) return false;
    Hide();
    return true;
}

void UIMenuBase::SetMenuController(UIMenusController* controller) { menuController = controller; }

// Raises no event and leaves the controller's stack alone; Hide has done both by the time it gets
// here.
void UIMenuBase::DisableNow() { Owner().SetActive(false); }

void UIMenuBase::OnInteraction(const std::string& interactionId) {
    const std::string name = Owner().Name();
    onInteraction.Invoke(name, interactionId);
}

bool UIMenuBase::IsShown() const {
    const UIMenusController* controller = menuController.Get();
    // A menu without a controller reports false even while it is visible.
    if (!controller || !Owner().ActiveInHierarchy()) return false;
    const auto& stack = controller->popupStack;
    return std::any_of(stack.begin(), stack.end(), [this](const engine::Ref<UIMenuBase>& m) { return m.Get() == this; });
}

}  // namespace toolkit
