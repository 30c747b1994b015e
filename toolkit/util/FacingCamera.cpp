#include "toolkit/util/FacingCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace toolkit {

void FacingCamera::OnLateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace toolkit
