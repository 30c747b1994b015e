#include "toolkit/util/FacingCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace toolkit {

void FacingCamera::OnLateUpdate() {
    // The main camera of its own scene, not of whichever scene is active.
    const engine::Camera* camera = engine::Camera::Main(&GetScene());
    if (!camera) return;
    GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace toolkit
