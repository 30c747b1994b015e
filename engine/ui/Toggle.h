#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Graphic;

// An on/off switch. A tap (or Click()) flips it and raises onValueChanged;
// SetIsOn from code changes it quietly, so screens can show saved settings
// without writing them back. `graphic` (the check mark) is enabled while on.
// onStateShown is for other pictures that follow the state: it is raised each
// time the toggle shows its state (on enable and on every set, quiet or not).
class Toggle : public Component, public IPointerHandler {
public:
    bool isOn = false;
    bool interactable = true;
    Ref<Graphic> graphic;
    Callback<bool> onValueChanged;
    Callback<bool> onStateShown;

    void Visit(FieldVisitor& v) override;

    void SetIsOn(bool value);
    void SetIsOnWithNotify(bool value);  // raises only on a change
    bool IsInteractable() const;
    // A tap from code; returns whether it flipped.
    bool Click();

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void ShowState();
};

}  // namespace engine
