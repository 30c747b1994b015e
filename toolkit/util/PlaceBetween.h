#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace toolkit {

// Puts its object halfway between two others when asked.
class PlaceBetween : public engine::Component {
public:
    engine::Ref<engine::Transform> obj1;
    engine::Ref<engine::Transform> obj2;

    void Visit(engine::FieldVisitor& v) override;

    // Moves to the midpoint of the two world positions; nothing unless both are set.
    void Place();
};

}  // namespace toolkit
