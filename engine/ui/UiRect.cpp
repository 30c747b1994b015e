/*
 * Places an element against its parent's frame and converts between screen, canvas and local
 * coordinates. Data flows both ways: ApplyIn writes the anchored position into the transform and
 * records what it wrote, and Adopt compares the transform with that record to turn a move made
 * from code back into an anchored position. Adopt therefore has to run before ApplyIn, or the move
 * is overwritten. Sync does both for the element and its ancestors, parents first, and the point
 * and rectangle queries call it before they read transforms.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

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

// Not const: a transform move made since the last layout is folded into the stored value before it
// is returned.
glm::vec2 UiRect::AnchoredPosition() {
    Adopt(DrivingCanvas());
    return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(const glm::vec2& position) {
    Adopt(DrivingCanvas());
    anchoredPosition_ = position;
    Apply();
}

void UiRect::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    // Apply would otherwise overwrite a move made since the last layout; taken in first, it
    // survives as an offset from the new anchors.
    Adopt(DrivingCanvas());
    anchorMin = min;
    anchorMax = max;
    Apply();
}

void UiRect::SetPlacement(const glm::vec2& min, const glm::vec2& max, const glm::vec2& size,
                          const glm::vec2& position, bool placeNow) {
    // Matters when placeNow is false: it brings lastApplied_ level with the transform, so the next
    // layout step sees no move and does not replace the position stored below.
    Adopt(DrivingCanvas());
    anchorMin = min;
    anchorMax = max;
    sizeDelta = size;
    anchoredPosition_ = position;
    if (placeNow) Apply();
}

Canvas* UiRect::DrivingCanvas() const {
    Canvas* c = Owner().GetComponent<Canvas>();
    if (c && c->Enabled() && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && c->IsRootCanvas()) return c;
    return nullptr;
}

// Computes the frame from fields alone, writing no transform. A UiRect takes precedence over a
// canvas on the same object, and an object with neither gives an unplaced frame even if a canvas
// sits higher up.
UiParentFrame UiRect::FrameOf(const SceneObject* object) {
    if (!object) return {};
    if (const UiRect* r = object->GetComponent<UiRect>()) return r->FrameForChildren(FrameOf(object->ParentObject()));
    if (const Canvas* c = object->GetComponent<Canvas>()) return {true, c->Size(), glm::vec2(0.5f)};
    return {};
}

UiParentFrame UiRect::FrameForChildren(const UiParentFrame& parent) const {
    const Canvas* driving = DrivingCanvas();
    return {true, SizeIn(parent, driving), driving ? glm::vec2(0.5f) : pivot};
}

glm::vec2 UiRect::SizeIn(const UiParentFrame& parent, const Canvas* driving) const {
    if (driving) return driving->Size();
    // Anchors at 0.25 and 0.75 in a parent 800 wide with a sizeDelta of 20 give 0.5 * 800 + 20 =
    // 420. Equal anchors leave just sizeDelta.
    return (anchorMax - anchorMin) * parent.size + sizeDelta;
}

glm::vec2 UiRect::Size() const {
    if (const Canvas* c = DrivingCanvas()) return c->Size();
    return SizeIn(FrameOf(Owner().ParentObject()), nullptr);
}

Rect UiRect::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 origin = DrivingCanvas() ? glm::vec2(0.5f) : pivot;
    // A 200 by 80 element with pivot (0, 1) spans x from 0 to 200 and y from -80 to 0.
    return Rect::FromPositionSize(-origin * size, size);
}

void UiRect::Adopt(const Canvas* driving) {
    // Until a layout has placed the element there is no record to compare with, so the transform's
    // position must not be read as a move.
    if (!applied_ || driving) return;
    const glm::vec2 local(GetTransform().LocalPosition());
    if (local != lastApplied_) {
        // With a reference of 300 and an anchored position of 40 the layout wrote 340; a transform
        // now at 360 becomes an anchored position of 60.
        anchoredPosition_ = local - lastReference_;
        lastApplied_ = local;
    }
}

void UiRect::Apply() {
    Canvas* driving = DrivingCanvas();
    // The parent frame goes unused when a canvas drives the element, so the upward lookup is
    // skipped.
    ApplyIn(driving ? UiParentFrame{} : FrameOf(Owner().ParentObject()), driving);
}

void UiRect::ApplyIn(const UiParentFrame& parent, Canvas* driving) {
    if (driving) {
        driving->DriveTransform();
        // Dropping the record keeps a position written by the canvas from being adopted as a move
        // once the canvas stops driving.
        applied_ = false;
        return;
    }
    // Without a rectangle or canvas above (a world-space canvas in 3D content),
    // the designer's placement of the transform stands.
    if (!parent.placed) {
        applied_ = false;
        return;
    }
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    const glm::vec2 a0 = parentMin + anchorMin * parent.size;
    const glm::vec2 a1 = parentMin + anchorMax * parent.size;
    // In a parent 800 wide with pivot 0.5 the left edge is at -400. Both anchors at 0 put the
    // reference at -400, and an anchored position of 40 gives -360. Anchors 0 and 1 with pivot 0.5
    // put it at 0.
    const glm::vec2 reference = a0 + (a1 - a0) * pivot;
    const glm::vec2 want = reference + anchoredPosition_;
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    // Writes only on a difference, and keeps the z that other code has set.
    if (local.x != want.x || local.y != want.y) t.SetLocalPosition({want.x, want.y, local.z});
    lastApplied_ = want;
    lastReference_ = reference;
    applied_ = true;
}

UiParentFrame UiRect::SyncIn(const UiParentFrame& parent, Canvas* driving) {
    Adopt(driving);
    ApplyIn(parent, driving);
    return {true, SizeIn(parent, driving), driving ? glm::vec2(0.5f) : pivot};
}

// Brings `object` and those above it up to date, top-down: a parent's size and
// placement feed its children's. Returns the frame `object` gives its children.
UiParentFrame UiRect::SyncDown(SceneObject& object) {
    SceneObject* parent = object.ParentObject();
    const UiParentFrame above = parent ? SyncDown(*parent) : UiParentFrame{};
    if (UiRect* r = object.GetComponent<UiRect>()) return r->SyncIn(above, r->DrivingCanvas());
    if (Canvas* c = object.GetComponent<Canvas>()) {
        if (c->Enabled()) c->DriveTransform();
        return {true, c->Size(), glm::vec2(0.5f)};
    }
    return {};
}

void UiRect::Sync() { SyncDown(Owner()); }

Canvas* UiRect::GetCanvas() const { return Canvas::Of(Owner()); }

bool UiRect::ScreenPointToLocalNow(const glm::vec2& screenPoint, const Camera* camera, glm::vec2& local) const {
    const Transform& t = GetTransform();
    Canvas* canvas = GetCanvas();
    const bool world = canvas && canvas->RootCanvas().renderMode == CanvasRenderMode::WorldSpace;
    // Outside world-space canvases, screen pixels serve directly as world x and y, and the ray
    // runs straight along z.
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
    // Distance along the ray to the plane through the element's position; the check above keeps
    // the divisor away from zero.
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
// Needs at least one point. Starting from the first one instead of zero keeps the origin out of
// the box.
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
        // With no canvas to measure in, the result is in world coordinates.
        for (int i = 0; i < 4; ++i) out[i] = glm::vec2(t.TransformPoint(glm::vec3(corners[i], 0.0f)));
        return Around(out, 4);
    }
    Canvas& root = canvas->RootCanvas();
    const Transform& rootTransform = root.GetTransform();
    glm::vec2 rootOrigin(0.5f);
    if (UiRect* r = root.Owner().GetComponent<UiRect>(); r && !r->DrivingCanvas()) rootOrigin = r->pivot;
    // Shifts root-local points so that the bottom-left corner becomes zero: for an 800 by 600 root
    // with its origin in the middle, (-400, -300) becomes (0, 0).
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
        // A world-space canvas without a camera yields a zero rectangle.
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
