#include "toolkit/util/CameraUtils.h"

#include <cmath>

namespace toolkit {

namespace {
float TanHalfFov(const CameraData& cam) { return std::tan(glm::radians(cam.fieldOfView) * 0.5f); }
}  // namespace

float CameraUtils::GetFrustumHeightAtZ(const CameraData& cam, float z) {
    return std::fabs(cam.position.z - z) * 2.0f * TanHalfFov(cam);
}

float CameraUtils::GetFrustumWidthAtZ(const CameraData& cam, float z) {
    return GetFrustumHeightAtZ(cam, z) * cam.aspect;
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(const CameraData& cam, float z) {
    const float half = GetFrustumHeightAtZ(cam, z) * 0.5f;
    return CamBounds{cam.position.y + half, cam.position.y - half};
}

float CameraUtils::GetCamZForFrustumWidthAtZ(const CameraData& cam, float z, float width) {
    return z + width / (TanHalfFov(cam) * -2.0f * cam.aspect);
}

glm::vec3 CameraUtils::WorldToViewportPoint(const CameraData& cam, const glm::vec3& worldPoint) {
    const glm::vec3 local = glm::inverse(cam.rotation) * (worldPoint - cam.position);
    const float depth = local.z;
    const float tanHalf = TanHalfFov(cam);
    if (std::fabs(depth) < 1e-6f || tanHalf <= 0.0f || cam.aspect <= 0.0f) return {0.5f, 0.5f, depth};
    const float ndcX = local.x / (depth * tanHalf * cam.aspect);
    const float ndcY = local.y / (depth * tanHalf);
    return {0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, depth};
}

}  // namespace toolkit
