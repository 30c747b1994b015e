#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace toolkit {

class UIMenusController;

// Raised with the menu's object name.
using UIMenuEvent = engine::Callback<const std::string&>;
// Raised with the menu's object name and an interaction id.
using UIMenuInteractionEvent = engine::Callback<const std::string&, const std::string&>;

// A panel of the interface that is shown and hidden, with optional show and
// hide animations, and that may take the back key. Base of every screen and
// popup.
//
// Animations: an Animator on the menu's own node with the triggers "Show" and
// "Hide". Show sets "Show"; Hide sets "Hide" and leaves the node active, so
// the hide state must end with the event "DisableNow" (a timed state's onEnd),
// which deactivates it. Without an animator, on an inactive animator node, or
// without those parameters, the menu shows and hides at once. Menus animate
// while the game is paused: give their Animator "useRealTime": true.
// Data: {"type": "UIMenuBase", "animator": "#", "hideOnBack": true,
//        "toEnableOnShow": "#Content"}
// Wireable methods: Show, Hide, OnBack, DisableNow.
class UIMenuBase : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> toEnableOnShow;  // activated on every show, never deactivated here
    bool hideOnBack = false;
    UIMenuEvent onShow;
    UIMenuEvent onHide;
    UIMenuInteractionEvent onInteraction;
    engine::Ref<UIMenusController> menuController;  // set by the controller that owns the menu

    void Visit(engine::FieldVisitor& v) override;

    virtual void Show();
    virtual void Hide();
    // Hides the menu and takes the back key when hideOnBack is set.
    virtual bool OnBack();

    void SetMenuController(UIMenusController* controller);
    // Deactivates the menu's node at once (the end of a hide animation).
    void DisableNow();
    void OnInteraction(const std::string& interactionId);
    void ResetTrigger(const std::string& id);
    // The position of the first animator parameter of that name in the
    // animator's list, when there is an animator whose node is active itself.
    std::optional<int> GetAnimParameter(const std::string& name) const;

    // Shown: active and standing in its controller's stack (a menu playing its
    // hide animation is not).
    bool IsShown() const;

protected:
    // Warns when the hide animation could never call DisableNow back.
    void OnCreate() override;
};

}  // namespace toolkit
