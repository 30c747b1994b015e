/*
 * Tests how the audio system takes on an output device and how it falls back when there is none.
 * Openers that fail leave it on the null device, on which sounds still run to their end. An opener
 * that succeeds hands over a recording device, which shows what the clock offered and what was
 * then mixed. The audio system is shared by the whole process, so the fixture puts the null device
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// A sound card that queues: it asks for a fixed block whatever the clock says.
class QueueingDevice : public AudioDevice {
public:
    std::string Name() const override { return "test card"; }
    int SampleRate() const override { return 1000; }
    // The count returned here, not the one passed in, sets the size of the block that Submit gets.
    int FramesToRender(int framesDue) override {
        dueSeen.push_back(framesDue);
        return 7;
    }
    // Copied, since a span is a view of memory that belongs to the caller.
    void Submit(std::span<const float> stereo) override { blocks.emplace_back(stereo.begin(), stereo.end()); }

    std::vector<int> dueSeen;
    std::vector<std::vector<float>> blocks;
};

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        AudioSystem::Instance().UseNullDevice();
        Time::Reset();
    }
};

TEST_F(AudioDeviceTest, AnUnavailableDeviceIsNamedWithItsReasonAndTheGameGoesOnSilent) {
    struct Case {
        const char* what;
        AudioSystem::DeviceOpener opener;
        const char* reason;
    };
    // Three ways to fail: a null device with a reason, an exception whose text becomes the reason,
    // and a null device that leaves the wording to the audio system.
    const std::vector<Case> cases{
        {"refused", [](std::string& why) -> std::unique_ptr<AudioDevice> { why = "no such audio driver 'pulse'"; return nullptr; },
         "no such audio driver 'pulse'"},
        {"threw", [](std::string&) -> std::unique_ptr<AudioDevice> { throw std::runtime_error("device busy"); },
         "device busy"},
        {"silent", [](std::string&) -> std::unique_ptr<AudioDevice> { return nullptr; }, "no reason given"},
    };
    for (const Case& c : cases) {
        // A capture per case, so that a warning from an earlier one cannot satisfy this one.
        LogCapture logs;
        EXPECT_FALSE(AudioSystem::Instance().OpenDevice("speakers", c.opener)) << c.what;
        EXPECT_FALSE(AudioSystem::Instance().HasRealDevice());
        EXPECT_EQ(AudioSystem::Instance().Device().Name(), "none");
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, "'speakers'")) << c.what;
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, c.reason)) << c.what;
        EXPECT_TRUE(logs.Contains("without sound"));
    }

    // Sounds still play out on the null device.
    Scene scene;
    scene.CreateObject("Ears")->AddComponent<AudioListener>();
    auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    // 4410 frames at 44100 per second last 0.1 s; the eight ticks after Play add up to about 0.133
    // s.
    s->clip = AudioClip::FromSamples("blip", 44100, 1, std::vector<float>(4410, 0.5f));
    scene.Tick(1.0f / 60.0f);
    s->Play();
    for (int i = 0; i < 8; ++i) scene.Tick(1.0f / 60.0f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioDeviceTest, AnOpenDeviceGetsWhatItAsksFor) {
    auto owned = std::make_unique<QueueingDevice>();
    // Kept because ownership moves to the audio system; the opener moves owned out, so it can
    // deliver the device just once.
    QueueingDevice* device = owned.get();
    LogCapture logs;
    ASSERT_TRUE(AudioSystem::Instance().OpenDevice(
        "test card", [&owned](std::string&) -> std::unique_ptr<AudioDevice> { return std::move(owned); }));
    EXPECT_TRUE(AudioSystem::Instance().HasRealDevice());
    EXPECT_EQ(AudioSystem::Instance().SampleRate(), 1000);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "1000 Hz"));

    Scene scene;
    scene.CreateObject("Ears")->AddComponent<AudioListener>();
    auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::FromSamples("hum", 1000, 2, std::vector<float>(2000, 0.25f));
    s->loop = true;
    s->Play();
    scene.Tick(0.5f);  // starts the count
    // 0.125 s at 1000 Hz is 125 frames due, but the device takes 7, which is 14 floats in stereo.
    scene.Tick(0.125f);
    ASSERT_EQ(device->blocks.size(), 1u);
    EXPECT_EQ(device->dueSeen.back(), 125) << "the clock's share is offered";
    EXPECT_EQ(device->blocks[0].size(), 14u) << "the device's own count is mixed";
    EXPECT_FLOAT_EQ(device->blocks[0][0], 0.25f);
}

}  // namespace
