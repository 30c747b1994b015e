#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Scene.h"

namespace inspector {

// The frame's time per stage (fixed steps, update, routines, late update,
// render, end of frame): the last frame's, the mean and the worst of the
// last two seconds, and a plot of the whole frame.
class FrameTimesPanel {
public:
    static constexpr std::size_t kHistory = 120;

    // One frame's figures, in seconds. The end of frame is the previous
    // frame's: it runs after drawing.
    void Record(const engine::FrameStageTimes& stages, double renderSeconds);
    void Draw();

private:
    static constexpr std::size_t kStages = 6;
    std::array<std::array<float, kHistory>, kStages> ms_{};  // per stage, a ring of milliseconds
    std::array<float, kHistory> total_{};
    std::size_t next_ = 0, count_ = 0;
};

}  // namespace inspector
