/*
 * Describes a set of motion clips, each tied to an animation state, and answers what Motion asks
 * while playing: the clip for a state, its length and the parts of the pose the set moves.
 * AfterLoad reports a bad field with its path and carries on, so one load can show several faults.
 */
#include "engine/anim/MotionClips.h"

#include "engine/anim/MotionCurves.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void MotionClip::Visit(FieldVisitor& v) {
    Field(v, "state", state);
    Field(v, "blendIn", blendIn);
    Field(v, "loop", loop);
    Field(v, "posX", posX);
    Field(v, "posY", posY);
    Field(v, "posZ", posZ);
    Field(v, "rotX", rotX);
    Field(v, "rotY", rotY);
    Field(v, "rotZ", rotZ);
    Field(v, "scale", scale);
    Field(v, "fov", fov);
}

float MotionClip::EndTime() const {
    // A curve added to the clip must be listed here too, or its last key would not count towards
    // the length.
    return MotionCurves::LastKeyTime({&posX, &posY, &posZ, &rotX, &rotY, &rotZ, &scale, &fov});
}

void MotionClips::Visit(FieldVisitor& v) {
    Field(v, "restBlend", restBlend);
    Field(v, "clips", clips);
}

void MotionClips::AfterLoad(AssetProblems& problems) {
    if (restBlend < 0.0f) problems.Fail("restBlend", "expected seconds, 0 or more");
    MotionCurves::CheckStates(clips, problems);
    for (size_t i = 0; i < clips.size(); ++i) {
        const MotionClip& clip = clips[i];
        const std::string path = "clips[" + std::to_string(i) + "]";
        if (clip.blendIn < 0.0f) problems.Fail(path + ".blendIn", "expected seconds, 0 or more");
        if (clip.loop && clip.EndTime() <= 0.0f)
            problems.Fail(path + ".loop", "a looping clip needs a curve with keys past time 0");
        for (size_t k = 0; k < clip.fov.Keys().size(); ++k) {
            const float value = clip.fov.Keys()[k].value;
            // Both bounds are excluded: 1 and 179 are refused, 1.5 passes.
            if (value <= 1.0f || value >= 179.0f)
                problems.Fail(path + ".fov[" + std::to_string(k) + "]",
                              "expected a field of view between 1 and 179 degrees, got " + std::to_string(value));
        }
    }
}

int MotionClips::Find(std::string_view state) const { return MotionCurves::FindClip(clips, state); }

// The union over the whole set, not the playing clip: if one clip only moves and another only
// scales, both bits are set, so entering the second also brings the position back to rest.
std::uint8_t MotionClips::Channels() const {
    std::uint8_t channels = 0;
    for (const MotionClip& clip : clips) {
        if (clip.HasPosition()) channels |= kPosition;
        if (clip.HasRotation()) channels |= kRotation;
        if (clip.scale.Length() > 0) channels |= kScale;
        if (clip.fov.Length() > 0) channels |= kFov;
    }
    return channels;
}

}  // namespace engine
