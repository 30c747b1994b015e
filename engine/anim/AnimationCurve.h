#pragma once

#include <span>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes in value units per time unit.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key from the left
    float outTangent = 0.0f;  // slope leaving this key to the right

    bool operator==(const Keyframe&) const = default;
};

// A curve of keyframes, evaluated as cubic Hermite segments: the segment
// between two keys uses the left key's outTangent and the right key's
// inTangent. An infinite tangent on either end makes the segment a step that
// holds the left key's value.
//
// Outside its keys the curve is clamped: before the first key it gives the
// first value, after the last key the last value (movers evaluate slightly
// past the end and must land exactly there). One key is a constant; no keys
// gives 0.
//
// A curve is a plain value: copying it copies its keys and tangents, so an
// object may edit its own copy without touching anyone else's.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;

    // Inserts the key in time order and returns its index; -1 (and no change)
    // when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces the key at index and re-sorts; returns its new index, or -1 (and
    // no change) for a bad index or a time taken by another key.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    // Direct access for editing values and tangents in place. Changing a
    // key's time here must keep the keys in time order; use MoveKey otherwise.
    std::span<Keyframe> Keys() { return keys_; }
    std::span<const Keyframe> Keys() const { return keys_; }
    // Number of keys.
    int Length() const { return static_cast<int>(keys_.size()); }
    // Time from the first key to the last (0 with fewer than two keys).
    float Duration() const;
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // A straight line from (t0, v0) to (t1, v1); a single key at (t0, v1) when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smoothstep from v0 to v1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Two flat keys holding value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
