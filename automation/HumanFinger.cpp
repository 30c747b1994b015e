#include "automation/HumanFinger.h"

#include <algorithm>

namespace automation {

float HumanFinger::Step(float target, float dt) {
    if (dt <= 0.0f) return x_;
    // Semi-implicit steps of at most 1/120 s keep the spring stable whatever
    // the frame time.
    const int steps = std::max(1, static_cast<int>(dt * 120.0f + 0.999f));
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const float accel = frequency_ * frequency_ * (target - x_) - 2.0f * damping_ * frequency_ * speed_;
        speed_ = std::clamp(speed_ + accel * h, -maxSpeed_, maxSpeed_);
        x_ += speed_ * h;
    }
    return x_;
}

}  // namespace automation
