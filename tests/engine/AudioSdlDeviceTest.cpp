/*
 * Checks the SDL audio device against a driver name that cannot be opened and against SDL's silent
 * one. The driver is chosen through the SDL_AUDIODRIVER environment variable, which has to be set
 * before a device is opened. The fixture keeps the caller's value and returns the shared
 * AudioSystem to its null device after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl_gl/SdlAudioDevice.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Picks SDL's audio driver for one test and puts the caller's back after.
class AudioSdlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            saved = old;
            hadOne = true;
        }
    }
    void TearDown() override {
        AudioSystem::Instance().UseNullDevice();
        if (hadOne)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    std::string saved;
    // Tells a variable set to empty text from one that was not set at all, so TearDown can restore
    // either state.
    bool hadOne = false;
};

TEST_F(AudioSdlDeviceTest, AMissingDriverIsNamedAndTheGameGoesOnSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
    LogCapture logs;
    EXPECT_FALSE(SdlAudioDevice::OpenInto(AudioSystem::Instance()));
    EXPECT_FALSE(AudioSystem::Instance().HasRealDevice());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no_such_sound_card")) << "says which device";
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "without sound"));
}

TEST_F(AudioSdlDeviceTest, AnOpenDeviceKeepsItsQueueShort) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's driver that plays into nothing
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "no dummy audio driver in this SDL: " << error;
    EXPECT_EQ(device->Name(), "dummy");
    EXPECT_GT(device->SampleRate(), 0);

    const int due = 735;  // one frame at 60 Hz
    const int first = device->FramesToRender(due);
    EXPECT_LE(first, SdlAudioDevice::kLatencyFrames + due);
    // Two floats for each frame, so 735 frames would take 1470 samples.
    std::vector<float> block(static_cast<std::size_t>(first) * 2, 0.0f);
    device->Submit(block);
    EXPECT_LE(device->FramesToRender(due), first) << "a full queue asks for no more than it lost";
    EXPECT_LE(device->FramesToRender(100000), SdlAudioDevice::kLatencyFrames + SdlAudioDevice::kMaxFrameShare)
        << "a long frame does not grow the queue past its cap";
}

}  // namespace
