#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
class Toggle;
}  // namespace engine

namespace toolkit {

// Shows a picture while the toggle on the same node is off (the "off" side
// of a switch). It follows the toggle's state however it changes: a tap, or a
// quiet set from code when a screen shows a saved setting.
// Data: {"type": "UIToggleOffGraphic", "offGraphic": "#Off:Image"}
class UIToggleOffGraphic : public engine::Component {
public:
    engine::Ref<engine::Graphic> offGraphic;
    engine::Ref<engine::Toggle> toggle;  // the toggle on this node, fetched at creation

    void Visit(engine::FieldVisitor& v) override;

    // Sets offGraphic's node active exactly when the toggle is off.
    void Refresh();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowOff(bool isOn);
};

}  // namespace toolkit
