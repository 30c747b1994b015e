/*
 * Derives visible sizes on a depth plane from the camera's distance to it and its field of view.
 * Width and vertical bounds build on the height.
 */
#include "toolkit/util/CameraUtils.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace toolkit {

namespace {
float TanHalfFov(const engine::Camera& cam) { return std::tan(glm::radians(cam.fieldOfView) * 0.5f); }
}  // namespace

float CameraUtils::GetFrustumHeightAtZ(const engine::Camera& cam, float z) {
    return std::fabs(cam.GetTransform().Position().z - z) * 2.0f * TanHalfFov(cam);
}

float CameraUtils::GetFrustumWidthAtZ(const engine::Camera& cam, float z) {
    return GetFrustumHeightAtZ(cam, z) * cam.Aspect();
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(const engine::Camera& cam, float z) {
    const float half = GetFrustumHeightAtZ(cam, z) * 0.5f;
    const float height = cam.GetTransform().Position().y;
    return CamBounds{height + half, height - half};
}

// The minus sign puts the camera before the plane: a 90-degree field, aspect 2 and width 20 give z
// - 5.
float CameraUtils::GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width) {
    return z + width / (TanHalfFov(cam) * -2.0f * cam.Aspect());
}

}  // namespace toolkit
