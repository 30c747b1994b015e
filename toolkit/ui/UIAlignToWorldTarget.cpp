/*
 * Supplies the base aligner with the current position of a referenced transform, and returns false
 * with the point untouched when the reference resolves to nothing.
 */
#include "toolkit/ui/UIAlignToWorldTarget.h"

#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void UIAlignToWorldTarget::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "target", target);
    engine::Field(v, "keepAligned", keepAligned);
}

bool UIAlignToWorldTarget::TargetPoint(glm::vec3& point) const {
    const engine::Transform* t = target.Get();
    if (!t) return false;
    point = t->Position();
    return true;
}

}  // namespace toolkit
