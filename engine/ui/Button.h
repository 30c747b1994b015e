#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/ResetOnCopy.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

// A pressable element. onClick carries both the designer's wiring and code
// listeners (AddListener). A tap clicks only when the press and the release
// both land on this button and it is interactable (its own flag and every
// canvas group above).
class Button : public Component, public IPointerHandler {
public:
    bool interactable = true;
    Event onClick;

    void Visit(FieldVisitor& v) override;

    bool IsInteractable() const;
    // A tap from code (tests, the bot, automation): clicks when the button is
    // active, enabled and interactable; returns whether it did.
    bool Click();
    bool IsPressed() const { return *pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    ResetOnCopy<bool> pressed_;
};

}  // namespace engine
