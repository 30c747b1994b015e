#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/serial/Asset.h"

namespace engine {

class FieldVisitor;

// What an interface element does while its animator is in one state. Curve
// time is seconds since the state was entered (wrapped for looping states);
// past its last key a curve holds its last value. An empty curve leaves that
// property alone.
struct UiMotionClip {
    std::string state;      // the animator state it plays in
    AnimationCurve scale;   // uniform local scale
    AnimationCurve alpha;   // alpha of the CanvasGroup on the element
    AnimationCurve offsetX; // anchored-position offset, canvas units
    AnimationCurve offsetY;

    void Visit(FieldVisitor& v);

    bool HasOffset() const { return offsetX.Length() > 0 || offsetY.Length() > 0; }
    // The time of the last key of any of its curves.
    float EndTime() const;
};

// A set of clips, one per animator state, shared by every element that moves
// the same way (all popups, all counters):
//   {"type": "UiMotionClips", "clips": [
//     {"state": "Show", "scale": [[0, 0.8], [0.17, 1.05], [0.25, 1]], "alpha": [[0, 0], [0.15, 1]]},
//     {"state": "Pop", "offsetY": [[0, 0, 0, 260], [0.9, 160]]}]}
// Each clip needs a state name, used once, and at least one curve.
class UiMotionClips : public Asset {
public:
    std::vector<UiMotionClip> clips;

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    // The clip of a state; -1 when it has none.
    int Find(std::string_view state) const;
};

}  // namespace engine
