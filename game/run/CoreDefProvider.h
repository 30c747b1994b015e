#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace game {

class CoreDef;

// Stands on a node above every CoreBehaviour of the run and hands them one
// shared CoreDef.
class CoreDefProvider : public engine::Component {
public:
    std::shared_ptr<CoreDef> coreDef;

    void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
