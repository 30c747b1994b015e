#pragma once

#include "engine/core/Object.h"
#include "toolkit/ui/UIAlignToWorldPosition.h"

namespace engine {
class Transform;
}

namespace toolkit {

// Over a world object's position; does nothing while the target is missing.
// Data: {"type": "UIAlignToWorldTarget", "target": null, "keepAligned": true}
class UIAlignToWorldTarget : public UIAlignToWorld {
public:
    engine::Ref<engine::Transform> target;

    void Visit(engine::FieldVisitor& v) override;

protected:
    bool TargetPoint(glm::vec3& point) const override;
};

}  // namespace toolkit
