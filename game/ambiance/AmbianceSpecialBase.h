#pragma once

#include "engine/core/Component.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ambiance/AmbianceSubscription.h"

namespace game {

// Base of the components that make a model follow the ambiance. Before the
// first frame it runs OnStart, which applies at once when autoApply is set.
class AmbianceSpecialBase : public engine::Component {
public:
    bool autoApply = true;  // designer

    void Visit(engine::FieldVisitor& v) override;

    // Applies the current ambiance; the base does nothing.
    virtual void Apply() {}

protected:
    void OnStart() override;
    void OnDestroy() override;
    // Re-applies at every ambiance change until destroyed.
    void FollowAmbianceChanges();

private:
    AmbianceSubscription subscription_;
};

}  // namespace game
