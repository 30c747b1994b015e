#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CoreController;
class IInputsListener;

// Reads touch 0 every frame and hands down / move / up to the run's current
// input listener. A touch that begins over the interface is ignored for its
// whole life; a touch the system cancels sends nothing.
class InputController : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    engine::Ref<CoreController> core;

    bool DownValid() const { return downValid_; }

protected:
    void OnUpdate() override;
    // The run's listener of the moment (none outside a started run).
    virtual IInputsListener* CurrentListener() const;

private:
    bool downValid_ = false;
};

}  // namespace game
