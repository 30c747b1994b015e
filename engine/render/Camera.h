#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Frustum.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

// A half-line from a camera into the world.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Skybox, SolidColor, DepthOnly };
template <>
struct EnumNames<CameraClear> {
    static constexpr const char* names[] = {"Skybox", "SolidColor", "DepthOnly"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};

// A view into the world: looks along its object's +Z (forward) with +Y up.
// Matrices follow OpenGL ES conventions (clip depth -w..w), so a renderer can
// use them as they are. Viewport points run from (0, 0) bottom left to
// (1, 1) top right with z the depth along forward in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Width / height. 0 follows the screen (Input's size: 9/16 until a backend
    // says otherwise); a backend or a render target may set it.
    float aspect = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height when orthographic
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::Skybox;
    bool isMain = true;  // candidate for Main()
    int depth = 0;       // cameras draw in increasing depth

    void Visit(FieldVisitor& v) override;

    // The first camera (in the order they were enabled) of the active scene
    // that is active, enabled and flagged main or named "Main Camera"/"MainCamera".
    static Camera* Main();
    static Camera* Main(const Scene* scene);

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum ViewFrustum() const { return Frustum::FromMatrix(ViewProjectionMatrix()); }

    // x, y across the screen in [0, 1] when visible; z = depth in front of the
    // camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // Pixels (Input's screen size) with z as above.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through a pixel (or viewport point).
    CameraRay ScreenPointToRay(const glm::vec2& pixel) const;
    CameraRay ViewportPointToRay(const glm::vec2& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
