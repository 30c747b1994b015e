#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/serial/Asset.h"

// What the state-driven motions (interface elements and 3D nodes) share: a
// clip per animator state, curves in seconds since the state was entered.
namespace engine::MotionCurves {

// The time of the last key among the curves that have keys (0 when none has).
float LastKeyTime(std::initializer_list<const AnimationCurve*> curves);

// Curve time for `stateTime` seconds in a state: wrapped over `length` when
// the clip loops (and has a length), else as it is.
float ClipTime(float stateTime, float length, bool loop);

// The clip of a state in a list of clips with a `state` field; -1 when none.
template <class Clip>
int FindClip(const std::vector<Clip>& clips, std::string_view state) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].state == state) return static_cast<int>(i);
    return -1;
}

// Each clip names a state, and no state has two clips; problems name
// "clips[i].state".
template <class Clip>
void CheckStates(const std::vector<Clip>& clips, AssetProblems& problems) {
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string path = "clips[" + std::to_string(i) + "].state";
        if (clips[i].state.empty())
            problems.Fail(path, "a state name expected");
        else if (FindClip(clips, clips[i].state) != static_cast<int>(i))
            problems.Fail(path, "state '" + clips[i].state + "' already has a clip");
    }
}

}  // namespace engine::MotionCurves
