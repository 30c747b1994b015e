/*
 * Keeps a node's local position, rotation and scale and derives its world placement from them on
 * demand. Setters change the local values and call MarkDirty, which flags the subtree; world
 * getters call UpdateWorld, which brings the ancestors up to date and caches the result. World
 * setters convert into the parent's space and end in the local setters. The rest searches and
 * edits the tree, where SetParent keeps child lists, the scene's roots and the active state in
 * step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
glm::quat FromEuler(const glm::vec3& deg) { return MathUtil::Euler(deg); }
glm::vec3 ToEuler(const glm::quat& q) { return MathUtil::ToEuler(q); }
}  // namespace

// Copies the local placement only: parent, children and cache keep their defaults, so the copy
// starts detached and dirty.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// The stamp moves only on the step from clean to dirty: three setter calls with no world read in
// between raise it by one.
void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty node are dirty already
    dirty_ = true;
    ++changeStamp_;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Translation x rotation x scale, written out: the same numbers as the
    // product of the three matrices, without two full matrix products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // Each column is a rotated axis times its scale: a 90 degree turn about Z with scale (2, 1, 1)
    // gives a first column of (0, 2, 0).
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                          glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (parent_) {
        // The parent comes first, both because its matrix is needed and because a clean node below
        // a dirty one would defeat the early return in MarkDirty.
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Rotations are chained apart from the matrix, so no scale gets mixed into them.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // mat3_cast expects a unit quaternion, and repeated small rotations would slowly drift away
    // from unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return glm::vec3(localToWorld_[3]);
}
glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// Reads the scale back as the lengths of the matrix columns, so the result has no sign: a local
// scale of -2 on a root reads as 2.
glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return {glm::length(glm::vec3(localToWorld_[0])), glm::length(glm::vec3(localToWorld_[1])),
            glm::length(glm::vec3(localToWorld_[2]))};
}
const glm::mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated parent at x 10 with scale 2, a world x of 14 becomes a local x of 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the local part is the parent's inverse times q.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_)
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->Rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}
glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& forward) {
    // A vector this short has no usable direction. The limit applies to the squared length, so it
    // stands for a length of 1e-6.
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(MathUtil::LookRotation(forward));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(MathUtil::LookRotation(dir, worldUp));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled: one unit along the node's own axis is one world
    // unit at any scale.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = Owner().GetScene().Roots();
    auto it = std::find(roots.begin(), roots.end(), &Owner());
    // Roots are ordered by the scene's list; -1 means the scene does not list this object.
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts places in the list without this node: moving A to 1 in A, B, C gives B, A,
    // C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count is one too high once this node is taken out, and the clamp in SetSiblingIndex
    // turns it into the last place.
    if (parent_) SetSiblingIndex(parent_->ChildCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Each round consumes one path part, and a part without a match ends the search with null.
    // Only the first child of a given name is followed, with no second try at a later namesake. An
    // empty path returns this node.
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->Owner().Name() == part) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->Owner().Name() == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

// Unlinks the two nodes only; the scene's root list and the dirty flag are left to the caller.
void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // IsChildOf is true for the node itself as well, so this also refuses self-parenting. A cycle
    // would leave Root and UpdateWorld without an end.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("A node cannot become a child of its own descendant", this);
        return;
    }
    if (parent && &parent->Owner().GetScene() != &Owner().GetScene()) {
        Log::Error("A node cannot move to another scene's node", this);
        return;
    }
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    // Must be read before the links change, since these values are derived through the old parent.
    if (keepWorld) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    Scene& scene = Owner().GetScene();
    if (!parent_) scene.ForgetRoot(&Owner());
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AdoptRoot(&Owner());
    // On a node already dirty, MarkDirty would return at once and changeStamp_ would not show the
    // new parent.
    dirty_ = false;  // force a full re-mark below
    MarkDirty();
    if (keepWorld) {
        glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3, and the floor avoids dividing by
        // a zero parent scale. The field can be written directly because the node is still dirty
        // from the call above.
        localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-8f));
        SetPositionAndRotation(worldPos, worldRot);
    }
    // Comes last, so that callbacks run by the change of active state see the final parent and
    // placement.
    Owner().RefreshActive(parent_ ? parent_->Owner().ActiveInHierarchy() : Owner().GetScene().IsLive());
}

}  // namespace engine
