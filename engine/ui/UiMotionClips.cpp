#include "engine/ui/UiMotionClips.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"

namespace engine {

void UiMotionClip::Visit(FieldVisitor& v) {
    Field(v, "state", state);
    Field(v, "scale", scale);
    Field(v, "alpha", alpha);
    Field(v, "offsetX", offsetX);
    Field(v, "offsetY", offsetY);
}

float UiMotionClip::EndTime() const {
    float end = 0.0f;
    for (const AnimationCurve* c : {&scale, &alpha, &offsetX, &offsetY})
        if (c->Length() > 0) end = std::max(end, c->EndTime());
    return end;
}

void UiMotionClips::Visit(FieldVisitor& v) { Field(v, "clips", clips); }

void UiMotionClips::AfterLoad(AssetProblems& problems) {
    for (size_t i = 0; i < clips.size(); ++i) {
        const UiMotionClip& clip = clips[i];
        const std::string path = "clips[" + std::to_string(i) + "]";
        if (clip.state.empty()) {
            problems.Fail(path + ".state", "a state name expected");
            continue;
        }
        if (Find(clip.state) != static_cast<int>(i))
            problems.Fail(path + ".state", "state '" + clip.state + "' already has a clip");
        if (clip.scale.Length() == 0 && clip.alpha.Length() == 0 && !clip.HasOffset())
            problems.Fail(path, "a clip needs at least one of scale, alpha, offsetX, offsetY");
    }
}

int UiMotionClips::Find(std::string_view state) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].state == state) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
