#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/serial/Asset.h"

namespace engine {

class FieldVisitor;

// What a 3D node does while its animator is in one state. Curve time is
// seconds since the state was entered (wrapped over the clip's length when it
// loops); past its last key a curve holds its last value.
//   pos*   local position offsets, world units, added to the rest position
//   rot*   Euler offsets in degrees, applied after the rest rotation
//   scale  a factor on the rest scale (empty: 1)
//   fov    the absolute vertical field of view of the Camera on the node
//          (empty: the field of view is left as it is)
// Empty position and rotation curves are offsets of 0.
struct MotionClip {
    std::string state;
    float blendIn = 0.0f;  // seconds to glide from the pose at entry to the clip's pose
    bool loop = false;
    AnimationCurve posX, posY, posZ;
    AnimationCurve rotX, rotY, rotZ;
    AnimationCurve scale;
    AnimationCurve fov;

    void Visit(FieldVisitor& v);

    // The time of the last key of any of its curves: its length when it loops.
    float EndTime() const;
    bool HasPosition() const { return posX.Length() > 0 || posY.Length() > 0 || posZ.Length() > 0; }
    bool HasRotation() const { return rotX.Length() > 0 || rotY.Length() > 0 || rotZ.Length() > 0; }
};

// The clips of every state of one kind of node (a door, a camera framing):
//   {"type": "MotionClips", "restBlend": 0.25, "clips": [
//     {"state": "Open", "blendIn": 0, "loop": false, "rotY": [[0, 0], [0.4, -112], [0.5, -105]]}]}
// A state with no clip is the rest pose, reached over `restBlend` seconds.
// A clip with no curves at all is the rest placement reached over its own
// blendIn (its field of view, having no curve, is left alone).
class MotionClips : public Asset {
public:
    // The parts of a pose a set moves: those some clip of it has curves for.
    // A Motion writes only these, so two sets that move different parts of
    // one node (a shake and a lens) never undo each other.
    enum Channel : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kFov = 8 };

    float restBlend = 0.25f;
    std::vector<MotionClip> clips;

    void Visit(FieldVisitor& v) override;
    void AfterLoad(AssetProblems& problems) override;

    // The clip of a state; -1 when it has none.
    int Find(std::string_view state) const;
    std::uint8_t Channels() const;
};

}  // namespace engine
