#pragma once

#include <span>
#include <string>

namespace engine {

// Where mixed sound goes: a sound card, or nowhere (NullAudioDevice). The
// audio system pushes interleaved stereo floats from the main thread once a
// frame; a device with its own clock says how much it wants.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string Name() const = 0;
    virtual int SampleRate() const = 0;
    // Frames to mix now, given the frames the game's real clock says have
    // passed since the last push. A device that queues sound answers what
    // keeps its queue from running dry or growing.
    virtual int FramesToRender(int framesDue) { return framesDue; }
    // Takes stereo frames, two floats in [-1, 1] each.
    virtual void Submit(std::span<const float> stereo) = 0;
};

}  // namespace engine
