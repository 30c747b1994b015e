/*
 * Tests the mixing of voices in numbers, from the source to the output buffer. Sources play
 * constant or ramp clips, which make the expected sum easy to work out. The mix is pulled either
 * directly through Render, without a clock, or by ticking the scene, which pumps the null device
 * by real time. Each mixed frame also moves the voices on, heard or not, so the tests count frames
 * to find when a sound ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr int kRate = 1000;  // output frames per second: small round buffers

// Each call makes a clip of its own. That matters because starts of one shared clip are limited,
// while separate clips, even with equal samples, are summed freely.
std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = kRate) {
    return AudioClip::FromSamples("constant", rate, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        AudioSystem::Instance().UseNullDevice(kRate);
        ears = scene.CreateObject("Ears")->AddComponent<AudioListener>();
    }
    void TearDown() override {
        AudioSystem::Instance().UseNullDevice();
        Time::Reset();
    }

    AudioSource* Speaker(std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Left channel of `frames` mixed frames (both channels are checked equal).
    std::vector<float> Render(int frames) {
        // Two floats per frame, left then right. The mix is pulled directly, so scene time stands
        // still while the voices move on by this many frames.
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        AudioSystem::Instance().Render(stereo);
        std::vector<float> left;
        for (int f = 0; f < frames; ++f) {
            EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]) << "a flat sound is the same on both sides";
            left.push_back(stereo[2 * f]);
        }
        return left;
    }
    // Frames mixed one by one until the source falls silent.
    int FramesUntilStopped(AudioSource& s, int limit = 10000) {
        // The frame in which the source ends is counted too. The limit keeps a looping source from
        // holding the test forever; reaching it returns the limit itself.
        int frames = 0;
        while (s.IsPlaying() && frames < limit) {
            Render(1);
            ++frames;
        }
        return frames;
    }

    Scene scene;
    AudioListener* ears = nullptr;
};

TEST(AudioMixerGain, DecibelsBecomeLinearGainWithSilenceAtTheBottom) {
    struct Case { float dB; float gain; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gain is 10^(dB/20), capped at 10, so 40 dB gives no more than 20 dB. At -80 dB it drops to
    // zero, where the formula would still give 1e-4, while -79 dB keeps its 1.122e-4. NaN counts
    // as silence.
    for (const Case& c : std::vector<Case>{{0.0f, 1.0f}, {-6.0206f, 0.5f}, {20.0f, 10.0f}, {40.0f, 10.0f},
                                           {-79.0f, 1.122e-4f}, {-80.0f, 0.0f}, {-100.0f, 0.0f}, {nan, 0.0f}})
        EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-5f) << c.dB;
    // Asked for exactly, since the formula would give 1e-5 here, about the size of the tolerance
    // above.
    EXPECT_EQ(AudioMixer::DbToGain(-100.0f), 0.0f) << "off is exactly silent";
    EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GainToDb(0.0f), AudioMixer::kSilentDb);
}

TEST_F(AudioMixTest, VoicesAreSummedAndTheTotalIsClamped) {
    struct Case { std::vector<float> levels; float expected; };
    for (const Case& c : std::vector<Case>{{{0.25f, 0.25f}, 0.5f}, {{0.5f, 0.5f, 0.5f}, 1.0f},
                                           {{-0.75f, -0.75f}, -1.0f}, {{0.9f, -0.4f}, 0.5f}}) {
        std::vector<AudioSource*> speakers;
        for (float level : c.levels) {
            speakers.push_back(Speaker(Constant(level, 100)));
            speakers.back()->Play();
        }
        for (float s : Render(10)) EXPECT_FLOAT_EQ(s, c.expected);
        // The clips last 100 frames and 10 were mixed, so voices left over would add to the next
        // case.
        for (AudioSource* s : speakers) scene.DestroyImmediate(&s->Owner());
    }
}

TEST_F(AudioMixTest, VolumeMuteAndMixerGroupsScaleASource) {
    auto mixer = std::make_shared<AudioMixer>(
        std::vector<AudioMixerParameter>{{"MasterVolume", 0.0f}, {"SFXVolume", 0.0f}}, "Mixer");
    auto master = std::make_shared<AudioMixerGroup>("Master", mixer, "MasterVolume");
    auto sfx = std::make_shared<AudioMixerGroup>("SFX", mixer, "SFXVolume", master);
    AudioSource* s = Speaker(Constant(0.5f, 1000));
    s->outputAudioMixerGroup = sfx;
    s->loop = true;
    s->Play();
    EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(Render(1)[0], 0.25f);
    // Put back to 1, so that the 0.25 below comes from the mixer alone: 0.5 halved by -6.0206 dB
    // on Master, the parent of SFX. A change shows in the very next frame.
    s->volume = 1.0f;
    mixer->SetFloat("MasterVolume", -6.0206f);
    EXPECT_NEAR(Render(1)[0], 0.25f, 1e-4f) << "a parent group scales its children";
    mixer->SetFloat("MasterVolume", 0.0f);
    mixer->SetFloat("SFXVolume", -100.0f);
    EXPECT_EQ(Render(1)[0], 0.0f);
    mixer->SetFloat("SFXVolume", 0.0f);
    s->mute = true;
    EXPECT_EQ(Render(1)[0], 0.0f);
    s->mute = false;
    EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f)) << "only exposed parameters";
}

TEST_F(AudioMixTest, WithoutAnEnabledListenerNothingIsHeardYetSoundsStillEnd) {
    ears->SetEnabled(false);
    AudioSource* s = Speaker(Constant(0.5f, 100));
    s->Play();
    for (float v : Render(60)) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    Render(40);
    EXPECT_FALSE(s->IsPlaying()) << "the clock ran while nobody listened";
    ears->SetEnabled(true);
    s->Play();
    EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);
}

TEST_F(AudioMixTest, OneShotsOverlapAndEndOnTheirOwn) {
    auto clip = Constant(0.25f, 100);
    AudioSource* s = Speaker();
    s->PlayOneShot(clip);
    // A gap of 40 frames is also long enough for the same clip to start again; closer starts are
    // dropped, as a later test shows.
    Render(40);
    s->PlayOneShot(clip);
    for (float v : Render(40)) EXPECT_FLOAT_EQ(v, 0.5f);
    // Counting on from frame 80, tail[19] is frame 99, the last with both shots, and tail[20] is
    // frame 100, with the second alone. That one runs from 40 to 140, which the 30 frames after
    // the tail reach.
    const std::vector<float> tail = Render(30);  // frames 80..109: the first ends at 100
    EXPECT_FLOAT_EQ(tail[19], 0.5f);
    EXPECT_FLOAT_EQ(tail[20], 0.25f);
    EXPECT_TRUE(s->IsPlaying());
    Render(30);
    EXPECT_FALSE(s->IsPlaying()) << "the second ends 100 frames after it started";

    s->PlayOneShot(clip, 0.5f);
    EXPECT_FLOAT_EQ(Render(1)[0], 0.125f);
    s->clip = Constant(0.25f, 1000);
    s->Play();
    EXPECT_FLOAT_EQ(Render(1)[0], 0.375f) << "the main sound plays under the one-shots";
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Render(1)[0], 0.0f);
}

TEST_F(AudioMixTest, PitchChangesHowFastAndHowLongAClipPlays) {
    // A voice moves pitch x clip rate / output rate samples per frame, and the length is rounded
    // up: 100 samples at 1.5 take 66.7, so 67 frames. At pitch 0.5 and twice the rate the two
    // cancel out to 100.
    struct Case { float pitch; int clipRate; int frames; };
    for (const Case& c : std::vector<Case>{{1.0f, kRate, 100}, {2.0f, kRate, 50}, {0.5f, kRate, 200},
                                           {1.5f, kRate, 67}, {1.0f, 2 * kRate, 50}, {0.5f, 2 * kRate, 100}}) {
        AudioSource* s = Speaker(Constant(0.1f, 100, c.clipRate));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_EQ(FramesUntilStopped(*s), c.frames) << "pitch " << c.pitch << " clip rate " << c.clipRate;
        scene.DestroyImmediate(&s->Owner());
    }

    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(i / 100.0f);
    AudioSource* s = Speaker(AudioClip::FromSamples("ramp", kRate, 1, ramp));
    s->pitch = 2.0f;
    s->Play();
    std::vector<float> out = Render(3);
    EXPECT_NEAR(out[2], 0.04f, 1e-6f) << "an octave up skips every other sample";
    s->pitch = 0.5f;
    // Play on a sounding source starts it over, so frame 1 at half pitch lies between samples 0
    // and 1: halfway from 0 to 0.01 is 0.005.
    s->Play();
    out = Render(3);
    EXPECT_NEAR(out[1], 0.005f, 1e-6f) << "an octave down fills in between samples";
}

TEST_F(AudioMixTest, ALoopPlaysOnUntilStoppedOrUnlooped) {
    AudioSource* s = Speaker(Constant(0.5f, 10));
    s->loop = true;
    s->Play();
    for (float v : Render(35)) EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    // 35 frames of a 10-frame clip are three rounds and 5 frames; the time is counted within the
    // round, not since Play.
    EXPECT_NEAR(s->PlaybackTime(), 0.005f, 1e-6f) << "5 frames into its fourth round";
    s->loop = false;
    EXPECT_EQ(FramesUntilStopped(*s), 5) << "the current round finishes";
}

TEST_F(AudioMixTest, OnlyAnActiveSourcePlaysAndPlayOnAwakeStartsItEachActivation) {
    SceneObject* o = scene.CreateObject("Speaker");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Constant(0.5f, 1000);
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "inactive";
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "play on awake";
    Render(10);
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying()) << "deactivating stops it";
    // With playOnAwake off, activation starts nothing, which also shows that the sound stopped
    // before is not resumed.
    s->playOnAwake = false;
    o->SetActive(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioMixerOutput, FloatsBecomeClampedSixteenBitSamples) {
    const std::vector<float> in{0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<std::int16_t> out(in.size());
    SoftwareMixer::ToInt16(in, out);
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768; 0.5 x 32767 = 16383.5
    // rounds to 16384. Values beyond the range are clamped and NaN becomes 0.
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 32767, -32767, 16384, 32767, -32767, 0}));
}

TEST_F(AudioMixTest, PumpingFollowsTheRealClockEvenWhenTheGameClockStops) {
    auto& device = dynamic_cast<NullAudioDevice&>(AudioSystem::Instance().Device());
    AudioSource* s = Speaker(Constant(0.5f, 500));  // half a second
    Time::SetTimeScale(0.0f);
    scene.Tick(0.1f);  // the first pump only starts the count
    s->Play();
    const std::int64_t before = device.FramesSubmitted();
    // Four ticks of 0.1 s are 400 frames at this rate, though the time scale is 0. Two more
    // further down pass the 500 frames of the clip.
    for (int i = 0; i < 4; ++i) scene.Tick(0.1f);
    EXPECT_EQ(device.FramesSubmitted() - before, 400);
    EXPECT_FLOAT_EQ(device.LastPeak(), 0.5f);
    AudioSystem::Instance().Pump();
    EXPECT_EQ(device.FramesSubmitted() - before, 400) << "a second pump in the frame finds no time left";
    scene.Tick(0.1f);
    scene.Tick(0.1f);
    EXPECT_FALSE(s->IsPlaying()) << "sound runs on real time";

    s->loop = true;
    s->Play();
    const std::int64_t beforeHitch = device.FramesSubmitted();
    // Two seconds would be 2000 frames; one pump submits no more than kMaxPumpSeconds worth.
    scene.Tick(2.0f);
    EXPECT_EQ(device.FramesSubmitted() - beforeHitch, static_cast<std::int64_t>(AudioSystem::kMaxPumpSeconds * kRate))
        << "a long hitch is not made up";
}

TEST_F(AudioMixTest, ResamplingIsTheSameWhateverTheBlockSizes) {
    // A ramp read at each rate and pitch, mixed in blocks of uneven sizes,
    // matches linear interpolation at k x step for every output frame k.
    std::vector<float> ramp;
    // Squares, so that each pair of neighbours has its own slope and a misplaced read shows;
    // divided by 64 x 64 they stay below 1, clear of the clamp.
    for (int i = 0; i < 64; ++i) ramp.push_back(static_cast<float>(i * i) / 4096.0f);
    struct Case { int clipRate; float pitch; };
    for (const Case& c : std::vector<Case>{{kRate, 1.0f}, {kRate / 2, 1.0f}, {kRate / 2, 0.75f}, {kRate, 0.3f},
                                           {kRate, 1.5f}, {2 * kRate, 1.0f}}) {
        AudioSource* s = Speaker(AudioClip::FromSamples("ramp", c.clipRate, 1, ramp));
        s->pitch = c.pitch;
        s->Play();
        const double step = static_cast<double>(c.clipRate) / kRate * c.pitch;
        std::vector<float> heard;
        // Block sizes run 1, 3, 5, 7, 2, 4, 6, 8, 3 and so on, so the fractional position has to
        // carry over from one block to the next.
        for (int block = 1; s->IsPlaying(); block = block % 7 + 2)
            for (float v : Render(block)) heard.push_back(v);
        for (std::size_t k = 0; k < heard.size(); ++k) {
            const double p = static_cast<double>(k) * step;
            const std::size_t i = static_cast<std::size_t>(p);
            // Past the last sample the clip counts as zero: position 63.5 gives half of ramp[63],
            // and 64 or more, which the final block can reach, is silence. At a step of 0.375,
            // frame 3 lies at 1.125, an eighth of the way from ramp[1] to ramp[2].
            const float a = i < ramp.size() ? ramp[i] : 0.0f;
            const float b = i + 1 < ramp.size() ? ramp[i + 1] : 0.0f;
            const float expected = i < ramp.size() ? a + (b - a) * static_cast<float>(p - i) : 0.0f;
            ASSERT_NEAR(heard[k], expected, 1e-6f) << "clip rate " << c.clipRate << " pitch " << c.pitch << " frame " << k;
        }
        scene.DestroyImmediate(&s->Owner());
    }
}

TEST_F(AudioMixTest, AStereoClipKeepsItsSidesUnderTheMonoOnesAndTheSumIsClamped) {
    struct Case { float left, right, mono; float expectLeft, expectRight; };
    for (const Case& c : std::vector<Case>{{0.25f, -0.25f, 0.5f, 0.75f, 0.25f}, {0.3f, -0.9f, 0.9f, 1.0f, 0.0f},
                                           {-0.8f, 0.1f, -0.5f, -1.0f, -0.4f}}) {
        std::vector<float> lr;  // interleaved left, right
        for (int f = 0; f < 100; ++f) lr.insert(lr.end(), {c.left, c.right});
        AudioSource* wide = Speaker(AudioClip::FromSamples("wide", kRate, 2, lr));
        wide->Play();
        AudioSource* flat = Speaker(Constant(c.mono, 100));
        flat->Play();
        for (int pass = 0; pass < 2; ++pass) {
            // Pulled straight from the system, as the Render helper expects equal sides. Eight
            // floats are four frames; each side is summed first and clamped after, so -0.8 - 0.5
            // gives -1 while the other side keeps 0.1 - 0.5 = -0.4.
            std::vector<float> stereo(8, 0.7f);  // whatever the buffer held is overwritten
            AudioSystem::Instance().Render(stereo);
            for (int f = 0; f < 4; ++f) {
                EXPECT_FLOAT_EQ(stereo[2 * f], c.expectLeft) << c.left << " + " << c.mono;
                EXPECT_FLOAT_EQ(stereo[2 * f + 1], c.expectRight) << c.right << " + " << c.mono;
            }
        }
        for (AudioSource* s : {wide, flat}) scene.DestroyImmediate(&s->Owner());
    }
}

TEST_F(AudioMixTest, OneClipStartedAgainAtOnceIsHeardOnceAndHasFourVoicesAtMost) {
    // Sounds of effects: each on its own source, as the effects play them.
    auto clip = Constant(0.1f, 500);
    struct Case { int gapFrames; bool secondPlays; };
    // Starts 0 and 20 frames after the first are dropped; at 40 the second plays and the level
    // doubles to 0.2. The shot comes in the same frame as second, so it is dropped in each case:
    // too close to first while the gap is short, too close to second once that plays.
    for (const Case& c : std::vector<Case>{{0, false}, {20, false}, {40, true}}) {
        AudioSource* first = Speaker(clip);
        first->Play();
        Render(c.gapFrames);
        AudioSource* second = Speaker(clip);
        second->Play();
        AudioSource* shot = Speaker();
        shot->PlayOneShot(clip);
        EXPECT_EQ(second->IsPlaying(), c.secondPlays) << c.gapFrames << " frames apart";
        EXPECT_EQ(shot->IsPlaying(), false) << "the second start in one frame is dropped, one-shot or not";
        EXPECT_FLOAT_EQ(Render(1)[0], c.secondPlays ? 0.2f : 0.1f) << c.gapFrames;
        for (AudioSource* s : {first, second, shot}) scene.DestroyImmediate(&s->Owner());
    }

    std::vector<AudioSource*> speakers;
    for (int i = 0; i < 5; ++i) {
        speakers.push_back(Speaker(clip));
        speakers.back()->Play();
        // Keeps the starts 40 frames apart, so none is dropped for coming too soon. After the last
        // round speakers[0] would be 200 frames into its 500, so it was the limit of four that
        // ended it.
        Render(40);
    }
    EXPECT_FALSE(speakers[0]->IsPlaying()) << "the fifth voice ends the oldest";
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(speakers[i]->IsPlaying()) << i;
    EXPECT_FLOAT_EQ(Render(1)[0], 0.4f);
    for (AudioSource* s : speakers) scene.DestroyImmediate(&s->Owner());

    speakers.clear();
    for (int i = 0; i < 6; ++i) {
        speakers.push_back(Speaker(clip));
        speakers.back()->loop = true;
        // Six starts of one clip in a single frame: neither the spacing nor the limit of four
        // holds for loops.
        speakers.back()->Play();
    }
    EXPECT_FLOAT_EQ(Render(1)[0], 0.6f) << "loops are never limited";
}

TEST_F(AudioMixTest, BeyondTheVoiceCapTheQuietestAreSilentYetEndOnTime) {
    const int count = static_cast<int>(SoftwareMixer::kMaxAudibleVoices) + 6;
    std::vector<AudioSource*> speakers;
    float loudest = 0.0f;
    for (int i = 0; i < count; ++i) {
        speakers.push_back(Speaker(Constant(0.01f, 100)));  // a clip each: no per-clip limit
        // Volumes rise with i, so the first six sources are the quietest and fall outside the cap;
        // loudest adds up the rest.
        speakers.back()->volume = static_cast<float>(i + 1) / count;
        speakers.back()->Play();
        if (i >= 6) loudest += 0.01f * static_cast<float>(i + 1) / count;
    }
    EXPECT_NEAR(Render(1)[0], loudest, 1e-6f) << "only the loudest voices are summed";
    // 1 + 98 frames leave one of the 100 to go, and the next one ends the silent voices together
    // with the audible ones.
    Render(98);
    for (AudioSource* s : speakers) EXPECT_TRUE(s->IsPlaying());
    Render(1);
    for (AudioSource* s : speakers) EXPECT_FALSE(s->IsPlaying()) << "silent voices keep time";
}

}  // namespace
