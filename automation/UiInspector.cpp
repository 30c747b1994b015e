/*
 * Answers what a player could see and press in the interface, and finds the button that makes a
 * given call. Listing walks the scene's root canvases and keeps the buttons that pass one shared
 * visibility test. Tappability runs that same test and then a raycast at the button's centre, so a
 * button can be listed yet not tappable. Nothing is kept between calls, so each answer holds only
 * for the moment it is asked.
 */
#include "automation/UiInspector.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace automation {

namespace {

constexpr float kFadedOut = 0.02f;  // a branch this transparent is not seen

engine::Rect ScreenArea() {
    engine::Rect screen;
    screen.min = {0.0f, 0.0f};
    screen.max = {static_cast<float>(engine::Input::ScreenWidth()), static_cast<float>(engine::Input::ScreenHeight())};
    return screen;
}

// Writes the centre only when it returns true; callers must not read it after false. It is the
// middle of the whole rectangle, even when part of that lies off the screen.
bool IsSeen(engine::Button& button, glm::vec2* centre) {
    if (!button.IsActiveAndEnabled()) return false;
    engine::SceneObject& node = button.Owner();
    if (!engine::Canvas::Of(node)) return false;
    if (engine::CanvasGroup::EffectiveAlpha(node) < kFadedOut) return false;
    auto* rect = node.GetComponent<engine::UiRect>();
    if (!rect) return false;
    const engine::Rect area = rect->ScreenRect();
    if (area.Width() <= 0.0f || area.Height() <= 0.0f || !area.Overlaps(ScreenArea())) return false;
    if (centre) *centre = area.Center();
    return true;
}

}  // namespace

std::string UiInspector::PathOf(const engine::SceneObject& object) {
    std::vector<const engine::SceneObject*> chain;
    // Collected from the object up to its root, so the names are joined in reverse: Play,
    // MainMenu, UI becomes "UI/MainMenu/Play".
    for (const engine::SceneObject* o = &object; o; o = o->ParentObject()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

std::string UiInspector::LabelOf(const engine::SceneObject& object) {
    std::string label;
    // Texts that are disabled or show nothing add no space, so "Play", an empty text and "x2" give
    // "Play x2".
    for (engine::UiText* text : object.GetComponentsInChildren<engine::UiText>()) {
        if (!text->Enabled()) continue;
        std::string shown = text->VisibleText();
        if (shown.empty()) continue;
        if (!label.empty()) label += ' ';
        label += shown;
    }
    return label;
}

std::optional<VisibleButton> UiInspector::Describe(engine::Button& button) {
    VisibleButton seen;
    if (!IsSeen(button, &seen.centre)) return std::nullopt;
    seen.button = &button;
    seen.path = PathOf(button.Owner());
    seen.label = LabelOf(button.Owner());
    seen.interactable = button.IsInteractable();
    seen.calls = button.onClick.Describe();
    return seen;
}

std::vector<VisibleButton> UiInspector::VisibleButtons(const engine::Scene& scene) {
    std::vector<VisibleButton> out;
    for (engine::Canvas* root : engine::Canvas::RootCanvases(&scene))
        root->Walk([&](engine::SceneObject& node, const engine::UiNodeState&) {
            if (auto* button = node.GetComponent<engine::Button>())
                if (auto seen = Describe(*button)) out.push_back(std::move(*seen));
        });
    return out;
}

std::optional<std::string> UiInspector::WhyNotTappable(engine::Button& button) {
    glm::vec2 centre;
    // IsSeen would also refuse a hidden or disabled button; testing these first gives the more
    // exact reason.
    if (!button.Owner().ActiveInHierarchy()) return "it is hidden";
    if (!button.Enabled()) return "it is switched off";
    if (!IsSeen(button, &centre)) return "it is not on screen";
    if (!button.IsInteractable()) return "it is not interactable now";
    // The press goes to the front-most graphic under the finger (or the
    // handler above it), as the event system decides.
    const std::vector<engine::UiRaycastHit> hits = engine::EventSystem::RaycastAll(centre);
    // Must come before the front hit is read, since front() on an empty vector is undefined.
    if (hits.empty()) return "nothing under its centre takes a press";
    engine::SceneObject& front = hits.front().graphic->Owner();
    engine::SceneObject* handler = engine::EventSystem::FindHandlerObject(&front);
    // Handlers are compared rather than graphics: a label drawn over the button is the front hit,
    // but the press still counts when its handler is the button.
    if (handler == &button.Owner()) return std::nullopt;
    // Without a handler, the blocking graphic's own object is named.
    return "it is covered by " + PathOf(handler ? *handler : front);
}

engine::Button* UiInspector::FindTappable(const engine::Scene& scene, const std::string& call) {
    // The bot asks every frame while it waits on a screen: only the buttons
    // that make the call are looked at closely (on screen, hit test).
    std::vector<engine::Button*> candidates;
    for (engine::Canvas* root : engine::Canvas::RootCanvases(&scene))
        root->Walk([&](engine::SceneObject& node, const engine::UiNodeState&) {
            auto* button = node.GetComponent<engine::Button>();
            if (!button) return;
            const std::vector<std::string> calls = button->onClick.Describe();
            // The whole description must match; part of a call's name finds nothing.
            if (std::find(calls.begin(), calls.end(), call) != calls.end()) candidates.push_back(button);
        });
    for (engine::Button* button : candidates)
        if (!WhyNotTappable(*button)) return button;
    return nullptr;
}

}  // namespace automation
