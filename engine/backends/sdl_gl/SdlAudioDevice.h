#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSystem;

// The sound card through SDL: stereo floats pushed from the main thread into
// SDL's queue, which SDL's own thread plays. The queue is its clock: each
// push tops it up to a short latency plus one frame of sound, so it neither
// runs dry nor drifts away from what the game shows.
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kPreferredRate = 44100;
    static constexpr int kLatencyFrames = 1024;   // ~23 ms at 44.1 kHz
    static constexpr int kMaxFrameShare = 4096;   // a long frame does not inflate the latency

    // Opens the default output; null with `error` naming the driver and why.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    // Opens it as the audio system's device; without it the null device
    // takes over with a warning saying which device and why. True when open.
    static bool OpenInto(AudioSystem& system);

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string Name() const override { return name_; }
    int SampleRate() const override { return sampleRate_; }
    int FramesToRender(int framesDue) override;
    void Submit(std::span<const float> stereo) override;

    // Frames waiting in SDL's queue.
    int QueuedFrames() const;

private:
    SdlAudioDevice() = default;

    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    std::string name_;
};

}  // namespace engine
