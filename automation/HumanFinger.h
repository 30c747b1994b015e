#pragma once

namespace automation {

// A finger sliding across the screen toward where its owner wants it: a
// spring with damping (below 1 it overshoots and comes back) and a top speed.
// Positions in pixels, along one axis.
class HumanFinger {
public:
    // `frequency` in radians per second, `maxSpeed` in pixels per second.
    HumanFinger(float frequency, float damping, float maxSpeed)
        : frequency_(frequency), damping_(damping), maxSpeed_(maxSpeed) {}

    // Put down (or lifted and put down again) at rest at `x`.
    void Reset(float x) {
        x_ = x;
        speed_ = 0.0f;
    }
    // Moves the finger toward `target` over `dt` seconds; returns where it is.
    float Step(float target, float dt);

    float X() const { return x_; }
    float Speed() const { return speed_; }

private:
    float frequency_, damping_, maxSpeed_;
    float x_ = 0.0f, speed_ = 0.0f;
};

}  // namespace automation
