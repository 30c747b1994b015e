#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace toolkit {
class TextWrapper;
}

namespace game {

// Shows the frame rate measured over real time: every refreshRate seconds it
// writes the frames counted divided by the time they took. Showing and hiding
// switch targetText's node, so put the counter itself on a node that stays
// active.
// Data: {"type": "FpsCounter", "refreshRate": 0.5, "targetText": "#Text:TextWrapper", "startVisible": false}
// Wireable: ToggleVisibility.
class FpsCounter : public engine::Component {
public:
    float refreshRate = 0.5f;  // seconds between two writes
    engine::Ref<toolkit::TextWrapper> targetText;
    bool startVisible = false;

    // Running counters since the last write.
    int frameCount = 0;
    float timeSum = 0.0f;

    void Visit(engine::FieldVisitor& v) override;

    void ToggleVisibility();
    bool IsVisible() const;
    // The rate written last, 0 before the first write.
    float LastFps() const { return lastFps_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SetVisible(bool visible);

    float lastFps_ = 0.0f;
};

}  // namespace game
