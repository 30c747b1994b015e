/*
 * Keeps a list of keyframes sorted by time with no two at the same time, and evaluates it by
 * finding the pair of keys around a time and blending them with a cubic Hermite polynomial. The
 * constructor establishes that order, and adding or moving a key preserves it; evaluation relies
 * on it for its binary search. The factory functions only choose keys and tangents, then go
 * through the same constructor.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool KeyTimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) {
    const float length = right.time - left.time;
    if (!(length > 0.0f)) return right.value;
    // Must come before the blend: at s = 0 an infinite tangent would be multiplied by a zero
    // weight and give NaN.
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
    const float s = (time - left.time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs from 0 to 1, hence the factor length. For
    // Linear(0, 0, 2, 4) at time 1, the slope is 2 and s is 0.5: 0.125*2*2 + 0.5*4 - 0.125*2*2 =
    // 2.
    return h00 * left.value + h10 * length * left.outTangent + h01 * right.value +
           h11 * length * right.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which decides the one that
    // survives below.
    std::stable_sort(keys_.begin(), keys_.end(), KeyTimeLess);
    // Two keys at one time leave the curve undefined there; keep the first.
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two exits leave only times strictly inside the curve, so the search below finds a key
    // that has another before it.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time; the segment is [it - 1, it].
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    return EvaluateSegment(*(it - 1), *it, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key, KeyTimeLess);
    if (it != keys_.end() && it->time == key.time) return -1;
    const auto inserted = keys_.insert(it, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    // Checked before the erase so that a refused move leaves the curve untouched. The key's own
    // time is no conflict.
    for (int i = 0; i < Length(); ++i)
        if (i != index && keys_[i].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    // The index can change: with keys at 0, 1 and 2, moving index 0 to time 3 returns 2.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Duration() const { return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time; }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return EaseInOut(t0, value, t1, value);
}

}  // namespace engine
