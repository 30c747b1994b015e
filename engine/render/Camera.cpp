/*
 * Turns a camera's lens fields and its object's position and rotation into matrices, and maps
 * points between world, viewport and pixels. The pixel functions only scale by Input's screen size
 * and hand over to the viewport ones, and rays are built from viewport points placed in the world.
 * Nothing is cached, so a changed field takes effect on the next call. Enabled cameras register in
 * ActiveSet, which is where Main looks.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveSet.h"

namespace engine {

void Camera::Visit(FieldVisitor& v) {
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "nearClip", nearClip);
    Field(v, "farClip", farClip);
    Field(v, "aspect", aspect);
    Field(v, "orthographic", orthographic);
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "backgroundColor", backgroundColor);
    Field(v, "clearFlags", clearFlags);
    Field(v, "isMain", isMain);
    Field(v, "depth", depth);
}

void Camera::OnEnable() { ActiveSet<Camera>::Add(this); }
void Camera::OnDisable() { ActiveSet<Camera>::Remove(this); }

Camera* Camera::Main() { return Main(nullptr); }

Camera* Camera::Main(const Scene* scene) {
    // isMain starts out true, so an ordinary camera qualifies unless it is cleared, and the two
    // names qualify even then.
    return ActiveSet<Camera>::FirstInScene(scene, [](const Camera& c) {
        const std::string& name = c.Owner().Name();
        return c.isMain || name == "Main Camera" || name == "MainCamera";
    });
}

float Camera::Aspect() const {
    if (aspect > 0.0f) return aspect;
    return static_cast<float>(Input::ScreenWidth()) / static_cast<float>(Input::ScreenHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    // A point 5 units ahead has z = 5 after the inverse and -5 after the mirror, which is the side
    // the GL projection treats as in front.
    const Transform& t = GetTransform();
    // Eye space of GL looks down -Z; ours looks along +Z: mirror z. Scale of
    // the camera's object is ignored, as a view has none.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float a = Aspect();
    // Size 5 with aspect 0.5 shows x from -2.5 to 2.5 and y from -5 to 5.
    if (orthographic)
        return glm::orthoRH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                               nearClip, farClip);
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), a, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const float depth = -eye.z;
    // In perspective clip.w equals the depth, so it nears zero at the camera's plane; in
    // orthographic it is 1 and the check below never fires.
    const glm::vec4 clip = ProjectionMatrix() * eye;
    // On the camera's own plane there is no screen position: report the centre.
    if (std::fabs(clip.w) < 1e-7f) return {0.5f, 0.5f, depth};
    // Maps -1..1 to 0..1: a ratio of 0.5 becomes 0.75. Behind a perspective camera w is negative
    // and x and y come out mirrored, so callers must check z before using them.
    return {0.5f + 0.5f * clip.x / clip.w, 0.5f + 0.5f * clip.y / clip.w, depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float a = Aspect();
    // Half the visible height at that depth: 60 degrees at z = 10 gives about 5.77. With z = 0 in
    // perspective, every viewport point lands on the camera's position.
    const float halfHeight =
        orthographic ? orthographicSize : viewport.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * a, (viewport.y * 2.0f - 1.0f) * halfHeight,
                          viewport.z);
    const Transform& t = GetTransform();
    // Leaves out the object's scale, as ViewMatrix does, so the two directions stay inverse.
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Input::ScreenWidth()), v.y * static_cast<float>(Input::ScreenHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Input::ScreenWidth()),
                                 screen.y / static_cast<float>(Input::ScreenHeight()), screen.z});
}

CameraRay Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ViewportPointToRay(
        {pixel.x / static_cast<float>(Input::ScreenWidth()), pixel.y / static_cast<float>(Input::ScreenHeight())});
}

CameraRay Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClip});
    // Orthographic rays are parallel; only their origins differ.
    if (orthographic) return {nearPoint, GetTransform().Forward()};
    // Both points share one viewport position, so the line between them is the sight line.
    // nearClip and farClip must differ, or there is no direction to normalise.
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, farClip});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
