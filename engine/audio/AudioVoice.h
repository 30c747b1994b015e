#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// One playing instance of a clip on a source: the source's main sound or a
// one-shot. The mixer moves it on; `ended` marks it for the source to drop.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;  // in clip frames
    float volumeScale = 1.0f;
    bool looping = false;
    bool ended = false;
    std::uint64_t serial = 0;  // start order, across every source: the oldest has the smallest
};

}  // namespace engine
