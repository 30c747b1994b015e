#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Keeps its object turned like the main camera, so flat labels and sprites in
// the world always face the screen.
class FacingCamera : public engine::Component {
protected:
    // Late: the camera has moved for this frame by then.
    void OnLateUpdate() override;
};

}  // namespace toolkit
