/*
 * Asks the subclass for a world point and has UIUtils place the node over it, at start and, with
 * keepAligned, in each late update.
 */
#include "toolkit/ui/UIAlignToWorldPosition.h"

#include "engine/serial/FieldVisitor.h"
#include "toolkit/util/UIUtils.h"

namespace toolkit {

bool UIAlignToWorld::AlignNow() {
    glm::vec3 point;
    // Without a target the && skips the alignment, as point may not be set.
    return TargetPoint(point) && UIUtils::AlignToWorldPosition(point, GetTransform());
}

void UIAlignToWorld::OnStart() { AlignNow(); }

void UIAlignToWorld::OnLateUpdate() {
    if (keepAligned) AlignNow();
}

void UIAlignToWorldPosition::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "targetPosition", targetPosition);
    engine::Field(v, "keepAligned", keepAligned);
}

bool UIAlignToWorldPosition::TargetPoint(glm::vec3& point) const {
    point = targetPosition;
    return true;
}

}  // namespace toolkit
