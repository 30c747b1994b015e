#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace toolkit {

// What the touch rule needs to know of one interface element under a screen point.
struct UIHit {
    bool hasButton = false;
    bool hasInputBlocker = false;
};

// Helpers between the world and the interface.
class UIUtils {
public:
    // Whether a touch at the screen point (pixels, origin bottom left) lands on
    // a button or an input blocker of the active scene's interface, and so
    // must not reach the game.
    static bool IsInputBlocked(const glm::vec2& inputPos);
    // The same rule on hits already made, front to back.
    static bool IsInputBlocked(const std::vector<UIHit>& hitsFrontToBack);

    // Test seam for gameplay input tests that have no interface to touch:
    // while set, it answers in place of the event system's ray cast. Returns
    // the previous one; nullptr goes back to the event system.
    using HitTester = std::function<std::vector<UIHit>(const glm::vec2& screenPosition)>;
    static HitTester SetHitTester(HitTester tester);

    // Places the element over the world point as the main camera sees it,
    // inside the nearest canvas above the element. A point behind the camera,
    // or no camera or canvas to place with, leaves it where it was (false).
    static bool AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign);
    static bool AlignToWorldObject(const engine::Transform& worldObject, engine::Transform& uiObjectToAlign);
    // The same with the camera and the canvas given.
    static bool AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign,
                                     const engine::Camera& camera, engine::Canvas& canvas);
};

}  // namespace toolkit
