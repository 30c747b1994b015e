#pragma once

namespace engine {
class Camera;
}

namespace toolkit {

// Frustum sizes on depth planes for a perspective camera looking towards
// positive depth. The aspect is the one the camera draws with (the screen's
// when the camera leaves it at 0).
class CameraUtils {
public:
    struct CamBounds {
        float top = 0.0f;
        float bottom = 0.0f;
    };

    // Visible height on the depth plane z.
    static float GetFrustumHeightAtZ(const engine::Camera& cam, float z);
    // Visible width on the depth plane z.
    static float GetFrustumWidthAtZ(const engine::Camera& cam, float z);
    // Highest and lowest visible heights on the depth plane z.
    static CamBounds GetCamBounds(const engine::Camera& cam, float z);
    // Camera depth at which the plane z shows exactly `width`.
    static float GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width);
};

}  // namespace toolkit
