#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace game {

class CoreDef;

// Base of every run component that reads the run tuning. The tuning is found
// once on the nearest CoreDefProvider on this node or above it, so that all
// the components of one run share a single CoreDef.
class CoreBehaviour : public engine::Component {
public:
    CoreBehaviour() = default;
    // A copy looks its tuning up again: it may sit under another provider.
    CoreBehaviour(const CoreBehaviour& other) : engine::Component(other) {}

    // The run tuning, or null (with a warning at each look-up) when no
    // provider stands above this component.
    CoreDef* GetCoreDef();
    // The shared handle of the same tuning (null when none was found).
    const std::shared_ptr<CoreDef>& GetCoreDefShared();

    // Tests and code that build runs by hand may hand the tuning over directly.
    void SetCoreDef(std::shared_ptr<CoreDef> def) { coreDef = std::move(def); }

private:
    std::shared_ptr<CoreDef> coreDef;
};

}  // namespace game
