/*
 * Finds how long a set of curves lasts and turns seconds in a state into curve time.
 */
#include "engine/anim/MotionCurves.h"

#include <algorithm>
#include <cmath>

namespace engine::MotionCurves {

float LastKeyTime(std::initializer_list<const AnimationCurve*> curves) {
    float end = 0.0f;
    for (const AnimationCurve* c : curves)
        if (c->Length() > 0) end = std::max(end, c->EndTime());
    return end;
}

float ClipTime(float stateTime, float length, bool loop) {
    if (!loop || length <= 0.0f) return stateTime;
    // With length 0.5, a state time of 1.25 gives 0.25; negative times count as 0.
    return std::fmod(std::max(stateTime, 0.0f), length);
}

}  // namespace engine::MotionCurves
