#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace automation {

// One button a player can see now.
struct VisibleButton {
    engine::Button* button = nullptr;
    std::string path;                // node path from the scene root, "UI/MainMenu/Play"
    std::string label;               // the text a player reads on it
    bool interactable = false;
    std::vector<std::string> calls;  // what its click calls, "UIMainMenu.StartGame"
    glm::vec2 centre{0.0f};          // screen pixels, origin bottom left
};

// What tools read of the interface: the buttons on screen, and whether a
// finger at a button's centre would press it. Shared by the bot and the
// control driver, so both go through the hit test a finger uses.
class UiInspector {
public:
    // Active, enabled buttons under a root canvas, at least partly on screen and
    // not faded out, in drawing order.
    static std::vector<VisibleButton> VisibleButtons(const engine::Scene& scene);
    static std::optional<VisibleButton> Describe(engine::Button& button);
    // Why a finger at the button's centre would not press it, or nothing when it would.
    static std::optional<std::string> WhyNotTappable(engine::Button& button);
    // The first visible, tappable button whose click calls `call`.
    static engine::Button* FindTappable(const engine::Scene& scene, const std::string& call);

    static std::string PathOf(const engine::SceneObject& object);
    static std::string LabelOf(const engine::SceneObject& object);
};

}  // namespace automation
