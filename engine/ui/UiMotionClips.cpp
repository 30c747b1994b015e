/*
 * Reads and checks sets of per-state curves and looks clips up by state, leaving the search, the
 * state checks and the last key time to MotionCurves.
 */
#include "engine/ui/UiMotionClips.h"

#include "engine/anim/MotionCurves.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void UiMotionClip::Visit(FieldVisitor& v) {
    Field(v, "state", state);
    Field(v, "scale", scale);
    Field(v, "alpha", alpha);
    Field(v, "offsetX", offsetX);
    Field(v, "offsetY", offsetY);
}

// UiMotion samples a clip here to finish it; with scale ending at 0.25 and alpha at 0.15 the
// result is 0.25.
float UiMotionClip::EndTime() const { return MotionCurves::LastKeyTime({&scale, &alpha, &offsetX, &offsetY}); }

void UiMotionClips::Visit(FieldVisitor& v) { Field(v, "clips", clips); }

void UiMotionClips::AfterLoad(AssetProblems& problems) {
    MotionCurves::CheckStates(clips, problems);
    for (size_t i = 0; i < clips.size(); ++i) {
        const UiMotionClip& clip = clips[i];
        // Clips without a state name are passed over by this check; for the others one non-empty
        // curve is enough.
        if (!clip.state.empty() && clip.scale.Length() == 0 && clip.alpha.Length() == 0 && !clip.HasOffset())
            problems.Fail("clips[" + std::to_string(i) + "]",
                          "a clip needs at least one of scale, alpha, offsetX, offsetY");
    }
}

int UiMotionClips::Find(std::string_view state) const { return MotionCurves::FindClip(clips, state); }

}  // namespace engine
