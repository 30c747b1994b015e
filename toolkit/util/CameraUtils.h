#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace toolkit {

// What the frustum arithmetic needs of a perspective camera. The engine has no
// camera component yet; callers fill this from theirs.
struct CameraData {
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 1.0f;        // width / height
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its local +Z
};

// Frustum sizes on depth planes, for a camera looking towards positive depth.
class CameraUtils {
public:
    struct CamBounds {
        float top = 0.0f;
        float bottom = 0.0f;
    };

    // Visible height on the depth plane z.
    static float GetFrustumHeightAtZ(const CameraData& cam, float z);
    // Visible width on the depth plane z.
    static float GetFrustumWidthAtZ(const CameraData& cam, float z);
    // Highest and lowest visible heights on the depth plane z.
    static CamBounds GetCamBounds(const CameraData& cam, float z);
    // Camera depth at which the plane z shows exactly `width`.
    static float GetCamZForFrustumWidthAtZ(const CameraData& cam, float z, float width);

    // x and y across the screen in [0, 1] (bottom left is 0, 0); z the depth
    // along the camera's forward axis, negative behind it.
    static glm::vec3 WorldToViewportPoint(const CameraData& cam, const glm::vec3& worldPoint);
};

}  // namespace toolkit
