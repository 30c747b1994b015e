#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

// Placement of a scene object: local position, rotation and scale relative to
// its parent, with the world placement cached and recomputed on demand.
// World axes: +X right, +Y up, +Z forward.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    // Local placement.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;           // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;                // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    // Directions in world space.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);    // keeps world up as up
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // keepWorld: keep the world placement (local values change); otherwise the
    // local values stay and the world placement follows the new parent.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    Transform* Root();
    // Direct path below this node, "A/B/C".
    Transform* Find(std::string_view path) const;
    // First node of that name below this one, depth first in child order.
    Transform* FindDeep(std::string_view name) const;

    // Bumped each time the world placement changes; lets caches (physics)
    // notice moves without comparing matrices.
    std::uint32_t ChangeStamp() const { return changeStamp_; }

private:
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    std::uint32_t changeStamp_ = 0;

    friend class SceneObject;
    friend class Scene;
};

}  // namespace engine
