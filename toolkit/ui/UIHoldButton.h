#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerHandler.h"

namespace toolkit {

// Raises onHold once when a press on it has lasted longer than holdDuration
// seconds of game time; holding on does not repeat it, releasing early never
// raises it. Needs a graphic on its node or below to be pressed.
// Data: {"type": "UIHoldButton", "holdDuration": 1.5, "onHold": [...]}
class UIHoldButton : public engine::Component, public engine::IPointerHandler {
public:
    float holdDuration = 1.0f;
    engine::Event onHold;
    float holdTime = -1.0f;  // game time the press began; -1 when not pressed

    void Visit(engine::FieldVisitor& v) override;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

protected:
    void OnUpdate() override;
    // A press cut by deactivation never hears its release: forget it.
    void OnDisable() override;
};

}  // namespace toolkit
