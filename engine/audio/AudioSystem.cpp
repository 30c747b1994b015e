/*
 * Turns elapsed real time into frames of sound and pushes them to the current device. Pump works
 * out how many frames are due, Render mixes the registered sources into a buffer, and the device
 * takes the result. SetDevice is the one place where device, mixer and pump clock change together;
 * OpenDevice and UseNullDevice both end there. AdmitVoice looks across the registered sources to
 * limit how many voices of a clip sound at once.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Components may die during static destruction, after the system did.
bool systemAlive = false;
}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

// device_ is declared before mixer_, so its rate can be read while the mixer is built.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()), mixer_(device_->SampleRate()) {
    systemAlive = true;
}

AudioSystem::~AudioSystem() { systemAlive = false; }

bool AudioSystem::OpenDevice(std::string_view which, const DeviceOpener& opener) {
    std::string whyNot;
    std::unique_ptr<AudioDevice> device;
    try {
        // An empty opener counts as one that gave no device; an exception ends the same way, with
        // its text as the reason.
        device = opener ? opener(whyNot) : nullptr;
    } catch (const std::exception& e) {
        whyNot = e.what();
        device.reset();
    }
    if (!device || device->SampleRate() <= 0) {
        if (whyNot.empty()) whyNot = device ? "it reports no sample rate" : "no reason given";
        Log::Warning("Audio device '" + std::string(which) + "' is unavailable (" + whyNot +
                     "): the game goes on without sound");
        UseNullDevice();
        return false;
    }
    Log::Info("Audio device '" + device->Name() + "' open at " + std::to_string(device->SampleRate()) + " Hz");
    SetDevice(std::move(device));
    return true;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // A missing device or one without a rate is replaced here, so device_ is never null.
    if (!device || device->SampleRate() <= 0) device = std::make_unique<NullAudioDevice>();
    usingNull_ = dynamic_cast<NullAudioDevice*>(device.get()) != nullptr;
    device_ = std::move(device);
    // The mixer is rebuilt because it works at the device's rate.
    mixer_ = SoftwareMixer(device_->SampleRate());
    // A new device starts counting at its first pump.
    lastPumpTime_ = -1.0;
    framesOwed_ = 0.0;
}

void AudioSystem::UseNullDevice(int sampleRate) { SetDevice(std::make_unique<NullAudioDevice>(sampleRate)); }

void AudioSystem::Pump() {
    const double now = Time::RealTimeExact();
    if (lastPumpTime_ < 0.0 || now < lastPumpTime_) {
        // First pump, or the clock was reset: time starts counting from here.
        lastPumpTime_ = now;
        framesOwed_ = 0.0;
        return;
    }
    // After a 2 second hitch only 0.25 seconds are mixed. The clock still moves to now, so the
    // rest is not made up later.
    const double elapsed = std::min(now - lastPumpTime_, kMaxPumpSeconds);
    lastPumpTime_ = now;
    framesOwed_ += elapsed * mixer_.OutputRate();
    // Whole frames are due and the fraction waits: at 44100 Hz, 0.0125 seconds is 551.25 frames,
    // so 551 are due and 0.25 carries over.
    const int due = static_cast<int>(framesOwed_);
    framesOwed_ -= due;
    // Asked even when nothing is due, as a queueing device may want more; a negative answer counts
    // as none.
    const int frames = std::max(0, device_->FramesToRender(due));
    if (frames == 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * 2);
    Render(buffer_);
    device_->Submit(buffer_);
}

void AudioSystem::Render(std::span<float> stereo) {
    // A source may be disabled or destroyed by nothing here, but the list is
    // copied so that registration stays free to change it.
    mixing_ = sources_;
    mixer_.Mix(mixing_, Listening() ? 1.0f : 0.0f, stereo);
}

bool AudioSystem::AdmitVoice(const AudioClip& clip) {
    // The limit in the clip's own frames, the unit of a voice's position: 1323 for a 44100 Hz
    // clip.
    const double retriggerFrames = kRetriggerSeconds * clip.SampleRate();
    int count = 0;
    AudioVoice* oldest = nullptr;
    AudioSource* oldestSource = nullptr;
    for (AudioSource* source : sources_) {
        bool tooSoon = false;
        source->ForEachVoice([&](AudioVoice& v) {
            // Clips are compared by address, so two assets with the same sound are limited
            // separately.
            if (v.clip.get() != &clip || v.looping || v.ended) return;
            if (v.position < retriggerFrames) tooSoon = true;
            ++count;
            if (!oldest || v.serial < oldest->serial) {
                oldest = &v;
                oldestSource = source;
            }
        });
        // Leaves before any voice is ended, so a refused start cuts nothing off.
        if (tooSoon) return false;
    }
    if (count >= kMaxVoicesPerClip && oldest) {
        // With four voices running, the one with the lowest serial goes and the new one makes four
        // again. Dropping it may remove the voice `oldest` points to, so the pointer must not be
        // used afterwards.
        oldest->ended = true;
        oldestSource->DropEndedVoices();
    }
    return true;
}

void AudioSystem::Register(AudioSource* source) {
    // A source listed twice would be handed to the mixer twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Register(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AudioSystem::Forget(AudioSource* source) {
    // Tested before Instance(), which would otherwise hand back a destroyed object during
    // shutdown.
    if (!systemAlive) return;
    std::erase(Instance().sources_, source);
}

void AudioSystem::Unregister(AudioListener* listener) {
    if (!systemAlive) return;
    std::erase(Instance().listeners_, listener);
}

}  // namespace engine
