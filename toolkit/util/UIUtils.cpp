#include "toolkit/util/UIUtils.h"

namespace toolkit {

namespace {
UIUtils::HitTester& Tester() {
    static UIUtils::HitTester tester;
    return tester;
}
}  // namespace

UIUtils::HitTester UIUtils::SetHitTester(HitTester tester) {
    HitTester previous = std::move(Tester());
    Tester() = std::move(tester);
    return previous;
}

bool UIUtils::IsInputBlocked(const glm::vec2& inputPos) {
    if (!Tester()) return false;
    return IsInputBlocked(Tester()(inputPos));
}

bool UIUtils::IsInputBlocked(const std::vector<UIHit>& hitsFrontToBack) {
    for (const UIHit& hit : hitsFrontToBack)
        if (hit.hasButton || hit.hasInputBlocker) return true;
    return false;
}

bool UIUtils::AlignToWorldPosition(const glm::vec3& targetWorldPosition, engine::Transform& uiObjectToAlign,
                                   const CameraData& camera, const UICanvasFrame& canvas) {
    const glm::vec3 viewport = CameraUtils::WorldToViewportPoint(camera, targetWorldPosition);
    if (viewport.z <= 0.0f) return false;
    const glm::vec2 p = glm::vec2(viewport.x * canvas.size.x, viewport.y * canvas.size.y) - canvas.size * 0.5f;
    const engine::Transform* parent = uiObjectToAlign.Parent();
    const glm::vec3 parentPosition = parent ? parent->Position() : glm::vec3(0.0f);
    // A canvas scaled to nothing has no units to place in.
    const float scale = canvas.localScaleX != 0.0f ? canvas.localScaleX : 1.0f;
    const glm::vec3 offset = (parentPosition - canvas.worldPosition) / scale;
    uiObjectToAlign.SetLocalPosition(glm::vec3(p.x - offset.x, p.y - offset.y, 0.0f));
    return true;
}

bool UIUtils::AlignToWorldObject(const engine::Transform& worldObject, engine::Transform& uiObjectToAlign,
                                 const CameraData& camera, const UICanvasFrame& canvas) {
    return AlignToWorldPosition(worldObject.Position(), uiObjectToAlign, camera, canvas);
}

}  // namespace toolkit
