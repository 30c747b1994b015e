#include "engine/ui/UiRect.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::Visit(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition_);
    Field(v, "sizeDelta", sizeDelta);
}

void UiRect::OnEnable() { Sync(); }

glm::vec2 UiRect::AnchoredPosition() {
    Adopt();
    return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(const glm::vec2& position) {
    Adopt();
    anchoredPosition_ = position;
    Apply();
}

void UiRect::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    Adopt();
    anchorMin = min;
    anchorMax = max;
    Apply();
}

Canvas* UiRect::DrivingCanvas() const {
    Canvas* c = Owner().GetComponent<Canvas>();
    if (c && c->Enabled() && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && c->IsRootCanvas()) return c;
    return nullptr;
}

glm::vec2 UiRect::ParentSize(glm::vec2* parentPivot) const {
    if (parentPivot) *parentPivot = glm::vec2(0.5f);
    SceneObject* parent = Owner().ParentObject();
    if (!parent) return glm::vec2(0.0f);
    if (UiRect* r = parent->GetComponent<UiRect>()) {
        if (parentPivot) *parentPivot = r->DrivingCanvas() ? glm::vec2(0.5f) : r->pivot;
        return r->Size();
    }
    if (Canvas* c = parent->GetComponent<Canvas>()) return c->Size();
    return glm::vec2(0.0f);
}

glm::vec2 UiRect::Size() const {
    if (Canvas* c = DrivingCanvas()) return c->Size();
    return (anchorMax - anchorMin) * ParentSize(nullptr) + sizeDelta;
}

glm::vec2 UiRect::AnchorReference() const {
    glm::vec2 parentPivot;
    const glm::vec2 parentSize = ParentSize(&parentPivot);
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 a0 = parentMin + anchorMin * parentSize;
    const glm::vec2 a1 = parentMin + anchorMax * parentSize;
    return a0 + (a1 - a0) * pivot;
}

Rect UiRect::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 origin = DrivingCanvas() ? glm::vec2(0.5f) : pivot;
    return Rect::FromPositionSize(-origin * size, size);
}

void UiRect::Adopt() {
    if (!applied_ || DrivingCanvas()) return;
    const glm::vec2 local(GetTransform().LocalPosition());
    if (local != lastApplied_) {
        anchoredPosition_ = local - lastReference_;
        lastApplied_ = local;
    }
}

void UiRect::Apply() {
    if (Canvas* c = DrivingCanvas()) {
        c->DriveTransform();
        applied_ = false;
        return;
    }
    // Without a rectangle or canvas above (a world-space canvas in 3D content),
    // the designer's placement of the transform stands.
    SceneObject* parent = Owner().ParentObject();
    if (!parent || (!parent->GetComponent<UiRect>() && !parent->GetComponent<Canvas>())) {
        applied_ = false;
        return;
    }
    const glm::vec2 reference = AnchorReference();
    const glm::vec2 want = reference + anchoredPosition_;
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    if (local.x != want.x || local.y != want.y) t.SetLocalPosition({want.x, want.y, local.z});
    lastApplied_ = want;
    lastReference_ = reference;
    applied_ = true;
}

void UiRect::SyncSelf() {
    Adopt();
    Apply();
}

void UiRect::Sync() {
    // Top-down: a parent's size and placement feed its children's.
    std::vector<SceneObject*> chain;
    for (SceneObject* o = &Owner(); o; o = o->ParentObject()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (UiRect* r = (*it)->GetComponent<UiRect>())
            r->SyncSelf();
        else if (Canvas* c = (*it)->GetComponent<Canvas>(); c && c->Enabled())
            c->DriveTransform();
    }
}

Canvas* UiRect::GetCanvas() const { return Canvas::Of(Owner()); }

bool UiRect::ScreenPointToLocalNow(const glm::vec2& screenPoint, const Camera* camera, glm::vec2& local) const {
    const Transform& t = GetTransform();
    Canvas* canvas = GetCanvas();
    const bool world = canvas && canvas->RootCanvas().renderMode == CanvasRenderMode::WorldSpace;
    glm::vec3 origin(screenPoint, 0.0f), direction(0.0f, 0.0f, 1.0f);
    if (world) {
        if (!camera) camera = canvas->RootCanvas().EventCamera();
        if (!camera) return false;
        const CameraRay ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    }
    const glm::vec3 normal = t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float facing = glm::dot(normal, direction);
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = glm::dot(t.Position() - origin, normal) / facing;
    if (world && distance < 0.0f) return false;  // behind the camera
    const glm::vec3 p = t.InverseTransformPoint(origin + direction * distance);
    // A rectangle scaled to nothing has no inside.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = glm::vec2(p);
    return true;
}

bool UiRect::ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local) {
    Sync();
    return ScreenPointToLocalNow(screenPoint, nullptr, local);
}

bool UiRect::ContainsScreenPoint(const glm::vec2& screenPoint) {
    glm::vec2 local;
    return ScreenPointToLocal(screenPoint, local) && LocalRect().Contains(local);
}

namespace {
Rect Around(const glm::vec2* points, int count) {
    Rect r{points[0], points[0]};
    for (int i = 1; i < count; ++i) {
        r.min = glm::min(r.min, points[i]);
        r.max = glm::max(r.max, points[i]);
    }
    return r;
}
}  // namespace

Rect UiRect::CanvasRect() {
    Sync();
    const Rect local = LocalRect();
    const glm::vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    const Transform& t = GetTransform();
    Canvas* canvas = GetCanvas();
    glm::vec2 out[4];
    if (!canvas) {
        for (int i = 0; i < 4; ++i) out[i] = glm::vec2(t.TransformPoint(glm::vec3(corners[i], 0.0f)));
        return Around(out, 4);
    }
    Canvas& root = canvas->RootCanvas();
    const Transform& rootTransform = root.GetTransform();
    glm::vec2 rootOrigin(0.5f);
    if (UiRect* r = root.Owner().GetComponent<UiRect>(); r && !r->DrivingCanvas()) rootOrigin = r->pivot;
    const glm::vec2 offset = rootOrigin * root.Size();
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(rootTransform.InverseTransformPoint(t.TransformPoint(glm::vec3(corners[i], 0.0f)))) + offset;
    return Around(out, 4);
}

Rect UiRect::ScreenRect() {
    Sync();
    const Rect local = LocalRect();
    const glm::vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    const Transform& t = GetTransform();
    Canvas* canvas = GetCanvas();
    const Camera* camera = nullptr;
    if (canvas && canvas->RootCanvas().renderMode == CanvasRenderMode::WorldSpace) {
        camera = canvas->RootCanvas().EventCamera();
        if (!camera) return {};
    }
    glm::vec2 out[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 world = t.TransformPoint(glm::vec3(corners[i], 0.0f));
        out[i] = camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
    }
    return Around(out, 4);
}

}  // namespace engine
