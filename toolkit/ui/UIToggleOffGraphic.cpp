/*
 * Keeps a graphic's node switched opposite to the toggle on the same node. OnCreate finds the
 * toggle, subscribes ShowOff and applies the current state once; without a toggle nothing is
 * subscribed, and Refresh and OnDestroy then do nothing.
 */
#include "toolkit/ui/UIToggleOffGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace toolkit {

void UIToggleOffGraphic::Visit(engine::FieldVisitor& v) { engine::Field(v, "offGraphic", offGraphic); }

void UIToggleOffGraphic::OnCreate() {
    // Looked up on this node every time: a copy's field would still name the template's toggle.
    toggle = Owner().GetComponent<engine::Toggle>();
    if (!toggle) {
        engine::Log::Warning("UIToggleOffGraphic on " + Owner().Name() + " has no Toggle on its node", this);
        return;
    }
    toggle->onStateShown.Add(this, [this](bool isOn) { ShowOff(isOn); });
    Refresh();
}

void UIToggleOffGraphic::OnDestroy() {
    // The callback captures a raw this, so it must be unsubscribed before the component goes.
    if (engine::Toggle* t = toggle.Get()) t->onStateShown.RemoveAll(this);
}

void UIToggleOffGraphic::Refresh() {
    if (engine::Toggle* t = toggle.Get()) ShowOff(t->isOn);
}

void UIToggleOffGraphic::ShowOff(bool isOn) {
    if (engine::Graphic* g = offGraphic.Get()) g->Owner().SetActive(!isOn);
}

}  // namespace toolkit
