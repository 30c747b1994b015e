#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "toolkit/util/CameraUtils.h"

namespace toolkit {

// One interface element under a screen point, as the hit test reports it.
struct UIHit {
    bool hasButton = false;
    bool hasInputBlocker = false;
};

// The canvas rectangle that contains an element: its size in canvas units,
// its world position and its local x scale.
struct UICanvasFrame {
    glm::vec2 size{0.0f};
    glm::vec3 worldPosition{0.0f};
    float localScaleX = 1.0f;
};

// Helpers between the world and the interface. The interface widgets report
// their hits through an installed hit tester, so the touch rule works the same
// whatever draws them.
class UIUtils {
public:
    // Every element hit at a screen point, front to back.
    using HitTester = std::function<std::vector<UIHit>(const glm::vec2& screenPosition)>;
    // Replaces the hit tester; returns the previous one. Without one nothing is hit.
    static HitTester SetHitTester(HitTester tester);

    // Whether a touch at the screen point lands on a button or an input
    // blocker, and so must not reach the game.
    static bool IsInputBlocked(const glm::vec2& inputPos);
    static bool IsInputBlocked(const std::vector<UIHit>& hitsFrontToBack);

    // Places the element over the world point as the camera sees it. A point
    // behind the camera leaves the element where it was (returns false).
    static bool AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign,
                                     const CameraData& camera, const UICanvasFrame& canvas);
    static bool AlignToWorldObject(const engine::Transform& worldObject, engine::Transform& uiObjectToAlign,
                                   const CameraData& camera, const UICanvasFrame& canvas);
};

}  // namespace toolkit
