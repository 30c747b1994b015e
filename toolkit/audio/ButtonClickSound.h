#pragma once

#include "engine/core/Component.h"

namespace toolkit {

// Put on a button or a toggle: its clicks (a toggle's changes) play the
// scene's click sound. Without a ButtonSoundsController it stays silent.
class ButtonClickSound : public engine::Component {
public:
    bool collectButton = false;  // marks the collect buttons for designers; the sound is the same

    void Visit(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
};

}  // namespace toolkit
