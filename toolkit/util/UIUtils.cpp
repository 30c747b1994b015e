/*
 * Decides whether a touch falls on blocking interface, and where an element must sit to cover a
 * world point. The touch check reduces ray cast hits, or the answer of a substitute tester shared
 * by the whole process, to UIHit flags and scans those. Alignment goes from world point to
 * viewport, then to canvas units from the centre, then to a position relative to the element's
 * parent; the shorter overloads only look up the camera and canvas first.
 */
#include "toolkit/util/UIUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace toolkit {

namespace {
UIUtils::HitTester& Tester() {
    static UIUtils::HitTester tester;
    return tester;
}

// Only the element hit counts, not the objects above it.
UIHit Describe(const engine::UiRaycastHit& hit) {
    // A hit without a graphic gets both flags false and so never blocks.
    if (!hit.graphic) return {};
    const engine::SceneObject& element = hit.graphic->Owner();
    return UIHit{element.GetComponent<engine::Button>() != nullptr,
                 element.GetComponent<UIInputBlocker>() != nullptr};
}
}  // namespace

UIUtils::HitTester UIUtils::SetHitTester(HitTester tester) {
    // The old tester is moved out first; the assignment below then gives the moved-from function a
    // defined value again.
    HitTester previous = std::move(Tester());
    Tester() = std::move(tester);
    return previous;
}

bool UIUtils::IsInputBlocked(const glm::vec2& inputPos) {
    if (Tester()) return IsInputBlocked(Tester()(inputPos));
    std::vector<UIHit> hits;
    for (const engine::UiRaycastHit& hit : engine::EventSystem::RaycastAll(inputPos)) hits.push_back(Describe(hit));
    return IsInputBlocked(hits);
}

bool UIUtils::IsInputBlocked(const std::vector<UIHit>& hitsFrontToBack) {
    // One blocking hit at any depth is enough: a button behind a plain image still blocks.
    for (const UIHit& hit : hitsFrontToBack)
        if (hit.hasButton || hit.hasInputBlocker) return true;
    return false;
}

bool UIUtils::AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign) {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Transform* parent = uiObjectToAlign.Parent();
    engine::Canvas* canvas = parent ? engine::Canvas::Of(parent->Owner()) : nullptr;
    if (!camera || !canvas) return false;
    return AlignToWorldPosition(targetWorldPosition, uiObjectToAlign, *camera, *canvas);
}

bool UIUtils::AlignToWorldObject(const engine::Transform& worldObject, engine::Transform& uiObjectToAlign) {
    return AlignToWorldPosition(worldObject.Position(), uiObjectToAlign);
}

bool UIUtils::AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign,
                                   const engine::Camera& camera, engine::Canvas& canvas) {
    const glm::vec3 viewport = camera.WorldToViewportPoint(targetWorldPosition);
    // Points behind the camera can still project to plausible x and y, so depth has to be checked
    // before those are used.
    if (viewport.z <= 0.0f) return false;

    // Called from updates, before this frame's layout: bring the canvas and the
    // rectangles above the element up to date so their world placement is current.
    if (engine::UiRect* rect = uiObjectToAlign.Owner().GetComponentInParent<engine::UiRect>({true, true}))
        rect->Sync();
    else
        canvas.UpdateLayout();

    const engine::Transform& canvasTransform = canvas.GetTransform();
    const float scaleX = canvasTransform.LocalScale().x;
    // A canvas scaled to nothing has no units to place in.
    if (scaleX == 0.0f) return false;

    const glm::vec2 size = canvas.Size();
    // Viewport fractions become an offset from the canvas centre: on an 800 by 600 canvas, (0.75,
    // 0.5) gives (600, 300) - (400, 300) = (200, 0).
    const glm::vec2 p = glm::vec2(viewport.x * size.x, viewport.y * size.y) - size * 0.5f;
    const engine::Transform* parent = uiObjectToAlign.Parent();
    const glm::vec3 parentPosition = parent ? parent->Position() : glm::vec3(0.0f);
    // The parent's world distance from the canvas, in canvas units: 50 world units at scale 0.5
    // make 100, so an x of 200 becomes 100 locally. This relies on a uniformly scaled, unrotated
    // canvas and on parents adding no scale or rotation.
    const glm::vec3 offset = (parentPosition - canvasTransform.Position()) / scaleX;
    uiObjectToAlign.SetLocalPosition(glm::vec3(p.x - offset.x, p.y - offset.y, 0.0f));
    return true;
}

}  // namespace toolkit
