/*
 * Feeds stereo float sound to SDL by queueing, with no callback. Open starts SDL's audio and
 * returns a running device, and OpenInto hands that step to the audio system as a factory.
 * Afterwards FramesToRender says how much sound the queue lacks and Submit appends it.
 */
#include "engine/backends/sdl_gl/SdlAudioDevice.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Two channels of 4-byte floats: 8 bytes a frame.
constexpr int kBytesPerFrame = 2 * static_cast<int>(sizeof(float));

// The driver asked for, before SDL has picked one.
std::string WantedDriver() {
    const char* env = std::getenv("SDL_AUDIODRIVER");
    return env && *env ? std::string(env) : std::string("default");
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL cannot start its audio: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver ? driver : "?";

    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // Only the rate may differ: SDL converts our floats to whatever the card takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        // The error text is read before SDL's audio is shut down, and the shutdown balances the
        // init above.
        error = "driver '" + driverName + "' has no output to open: " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->device_ = id;
    // The rate SDL really opened, which may differ from kPreferredRate.
    device->sampleRate_ = have.freq;
    device->name_ = driverName;
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

bool SdlAudioDevice::OpenInto(AudioSystem& system) {
    return system.OpenDevice(WantedDriver(), [](std::string& whyNot) -> std::unique_ptr<AudioDevice> {
        return Open(whyNot);
    });
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

int SdlAudioDevice::FramesToRender(int framesDue) {
    // At 735 frames due the target is 1024 + 735 = 1759; with 1000 queued, 759 are asked for. A
    // queue already past the target gives 0.
    const int target = kLatencyFrames + std::clamp(framesDue, 0, kMaxFrameShare);
    return std::max(0, target - QueuedFrames());
}

void SdlAudioDevice::Submit(std::span<const float> stereo) {
    if (stereo.empty()) return;
    // SDL copies the samples, so the span need not outlive the call. Its size counts floats, two
    // to a frame.
    SDL_QueueAudio(device_, stereo.data(), static_cast<std::uint32_t>(stereo.size() * sizeof(float)));
}

}  // namespace engine
