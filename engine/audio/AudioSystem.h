#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoftwareMixer.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

// The process's sound output: the sources and listeners that are live, the
// software mixer and the device it feeds. Starts on the null device; a
// windowed backend opens a real one with OpenDevice. Main thread only.
//
// Pump() mixes the real time passed since the last pump and hands it to the
// device. Every live source pumps in its update and backends may pump once
// more at the end of the frame: after the first, a pump in the same frame
// finds no time left (a queueing device may still top up its queue).
class AudioSystem {
public:
    using DeviceOpener = std::function<std::unique_ptr<AudioDevice>(std::string& whyNot)>;

    // Longest stretch one pump mixes; after a longer hitch the rest is skipped.
    static constexpr double kMaxPumpSeconds = 0.25;
    // Voice limits for sounds that do not loop: one clip started again within
    // this many seconds of sound is not started (a burst of effects in one
    // frame is heard once, as loud), and a clip has at most this many voices
    // (a new one ends the oldest). Loops (music) are never limited.
    static constexpr double kRetriggerSeconds = 0.03;
    static constexpr int kMaxVoicesPerClip = 4;

    static AudioSystem& Instance();

    // Opens the device `which` (a name for the log) with `opener`. When it
    // gives none or throws, the null device takes over, a warning names the
    // device and the reason, and the game goes on without sound. True when
    // the device opened.
    bool OpenDevice(std::string_view which, const DeviceOpener& opener);
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Back to silence (headless start-up, closing a window, tests).
    void UseNullDevice(int sampleRate = 44100);
    AudioDevice& Device() const { return *device_; }
    bool HasRealDevice() const { return !usingNull_; }
    int SampleRate() const { return mixer_.OutputRate(); }

    void Pump();
    // Mixes `stereo.size() / 2` frames of every live source into `stereo`
    // without touching the device or the clock.
    void Render(std::span<float> stereo);
    // True while some listener is active and enabled.
    bool Listening() const { return !listeners_.empty(); }

    const std::vector<AudioSource*>& Sources() const { return sources_; }

    // Whether a new non-looping voice of `clip` may start, by the limits
    // above; makes room by ending the oldest voice of the clip when it has
    // too many. Sources ask before they start a voice.
    bool AdmitVoice(const AudioClip& clip);
    std::uint64_t NextVoiceSerial() { return ++voiceSerial_; }

    void Register(AudioSource* source);
    void Register(AudioListener* listener);
    // Safe during shutdown, after the system itself is gone.
    static void Forget(AudioSource* source);
    static void Unregister(AudioListener* listener);

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

private:
    AudioSystem();
    ~AudioSystem();

    std::unique_ptr<AudioDevice> device_;
    bool usingNull_ = true;
    SoftwareMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioSource*> mixing_;  // snapshot of the sources while they are mixed
    std::uint64_t voiceSerial_ = 0;
    std::vector<float> buffer_;
    double lastPumpTime_ = -1.0;  // real time of the last pump, -1 before the first
    double framesOwed_ = 0.0;     // fractional frames carried between pumps
};

}  // namespace engine
