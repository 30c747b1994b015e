#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace toolkit {

// Places its interface node over a point of the world as the main camera
// sees it (UIUtils::AlignToWorldPosition): once before its first frame, on
// AlignNow, and every frame after the camera has moved when keepAligned is set.
class UIAlignToWorld : public engine::Component {
public:
    bool keepAligned = false;

    // Aligns now; false when there is nothing to align to or no camera or
    // canvas to place with (the node then stays where it was).
    bool AlignNow();

protected:
    // The world point to align over; false when there is none.
    virtual bool TargetPoint(glm::vec3& point) const = 0;
    void OnStart() override;
    void OnLateUpdate() override;
};

// Over a fixed world position.
// Data: {"type": "UIAlignToWorldPosition", "targetPosition": [0, 2, 10], "keepAligned": true}
class UIAlignToWorldPosition : public UIAlignToWorld {
public:
    glm::vec3 targetPosition{0.0f};

    void Visit(engine::FieldVisitor& v) override;

protected:
    bool TargetPoint(glm::vec3& point) const override;
};

}  // namespace toolkit
