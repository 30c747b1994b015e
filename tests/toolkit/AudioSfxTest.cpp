/*
 * Tests the sound helpers: one-shot players, pitch scales, random clips, volume switches, music
 * cross-fades and button clicks. Sound runs on a null device and moves on with the scene's ticks,
 * so durations are counted in frames of 1/60 second. Playing an SFX creates a player object in the
 * scene, which removes itself when its sound ends unless told to stay. Tests hold such players
 * through Ref, which turns false once the object is destroyed. Templates live in a second scene
 * that is not ticked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/EngineTypes.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/ButtonClickSound.h"
#include "toolkit/audio/ButtonSoundsController.h"
#include "toolkit/audio/RandomAudioWithDelay.h"
#include "toolkit/audio/SFX.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/ToolkitAudioTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::SceneObject;
using engine::Time;
using toolkit::SFX;
using toolkit::SFXInstance;

constexpr float kFrame = 1.0f / 60.0f;

// A clip of `seconds` at a low rate, named as the designers would.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 0.1f) {
    // At 1000 samples a second on one channel, the length in seconds times 1000 is the sample
    // count: 0.1 s gives 100 samples.
    return AudioClip::FromSamples(name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.2f));
}

class AudioSfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Copies are made through the registered types.
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitAudioTypes(engine::TypeRegistry::Instance());
        // Needs no sound hardware. TearDown selects the null device again with its default
        // setting, so the 8000 used here does not carry over into other tests.
        engine::AudioSystem::Instance().UseNullDevice(8000);
        listener = scene.CreateObject("Camera")->AddComponent<engine::AudioListener>();
        parent = scene.CreateObject("Player");
    }
    void TearDown() override {
        engine::AudioSystem::Instance().UseNullDevice();
        Time::Reset();
    }
    // Advances n sixtieths of a second, so Frames(15) is a quarter of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    // A player template in the store: its source has `clip` (or none).
    SFXInstance* Template(std::shared_ptr<AudioClip> clip, bool autoDestroy = true) {
        // Made in store and not in scene, so Frames does not run the template itself, only the
        // copies that Play puts under a parent.
        SceneObject* t = store.CreateObject("CustomSfx");
        auto* source = t->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        auto* instance = t->AddComponent<SFXInstance>();
        instance->audioSource = source;
        instance->autoDestroyOnEnd = autoDestroy;
        return instance;
    }

    engine::Scene store{false};
    engine::Scene scene;
    engine::AudioListener* listener = nullptr;
    SceneObject* parent = nullptr;
};

TEST_F(AudioSfxTest, APlayMakesANamedPlayerUnderTheParentThatGoesWhenTheSoundEnds) {
    auto mixer = std::make_shared<engine::AudioMixer>(std::vector<engine::AudioMixerParameter>{{"SFXVolume", 0.0f}});
    SFX sfx;
    sfx.clip = Clip("Coin", 0.1f);
    sfx.group = std::make_shared<engine::AudioMixerGroup>("SFX", mixer, "SFXVolume");
    // Moved off the origin so that a zero local position really means "at the parent" and not just
    // "at the origin".
    parent->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});

    SFXInstance* instance = sfx.Play(&parent->GetTransform());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Owner().Name(), "SFX_Coin");
    EXPECT_EQ(instance->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(instance->GetTransform().LocalPosition(), glm::vec3(0.0f));
    AudioSource* source = instance->audioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, sfx.clip);
    EXPECT_EQ(source->outputAudioMixerGroup, sfx.group);
    EXPECT_EQ(source->spatialBlend, 0.0f);
    EXPECT_TRUE(source->IsPlaying());

    // The raw pointer dangles once the player is destroyed; the Ref can still be tested then.
    Ref<SFXInstance> ref(instance);
    // 3 frames are 0.05 s, half of the clip. The 6 frames that follow bring it to 0.15 s, past the
    // end at 0.1 s.
    Frames(3);
    EXPECT_TRUE(ref) << "still sounding";
    Frames(6);  // 0.15 s: the clip is over
    EXPECT_FALSE(ref);
}

TEST_F(AudioSfxTest, NothingToPlayGivesNoneAndATemplateWithoutClipIsNamedNoclip) {
    SFX empty;
    EXPECT_EQ(empty.Play(&parent->GetTransform()), nullptr);
    // Counts requests and not players made, so it rises even though Play returned null.
    EXPECT_EQ(empty.PlayCount(), 1) << "the ask is still counted";
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);

    SFX custom;
    // The record has no clip of its own and neither does the template, yet a player is still made:
    // having a template is enough.
    custom.customPrefab = Template(nullptr);
    SFXInstance* silent = custom.Play(&parent->GetTransform());
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->Owner().Name(), "SFX_noclip");
    Ref<SFXInstance> ref(silent);
    Frames(1);
    EXPECT_FALSE(ref) << "nothing sounds, so it goes at once";

    // The template's own clip plays when the record has none; without
    // autoDestroyOnEnd the player stays after its end.
    custom.customPrefab = Template(Clip("Chime", 0.05f), false);
    SFXInstance* kept = custom.Play(&parent->GetTransform());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Owner().Name(), "SFX_Chime");
    Ref<SFXInstance> keptRef(kept);
    // 10 frames are about 0.17 s, well past the 0.05 s clip, so the player is still there only
    // because its flag is off.
    Frames(10);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(kept->audioSource->IsPlaying());
}

TEST_F(AudioSfxTest, APlayerDestroysItselfWhenDisabledUnlessToldToStay) {
    SFX sfx;
    // Five seconds long, while the test runs only two frames, so the end of the sound cannot be
    // what removes a player.
    sfx.clip = Clip("Loop", 5.0f);
    Ref<SFXInstance> going(sfx.Play(&parent->GetTransform()));
    SFXInstance* stayingInstance = sfx.Play(&parent->GetTransform());
    // The one flag rules both cases: with it off, the player survives the end of its clip and also
    // being disabled.
    stayingInstance->autoDestroyOnEnd = false;
    Ref<SFXInstance> staying(stayingInstance);
    Frames(1);
    ASSERT_TRUE(going);
    parent->SetActive(false);  // e.g. the effect carrying them went back to its pool
    // Checked only after another tick, so the test does not require the player to be gone at the
    // moment its parent is disabled.
    Frames(1);
    EXPECT_FALSE(going);
    EXPECT_TRUE(staying);
}

TEST_F(AudioSfxTest, RisingPitchFollowsTheSemitonesOfAScale) {
    SFX sfx;
    sfx.clip = Clip("Coin");
    SFXInstance* instance = sfx.Play(&parent->GetTransform());
    ASSERT_NE(instance, nullptr);
    struct Case { std::span<const int> scale; int count; int semitones; };
    // Each case gives a scale, a step count and the expected semitones. On the major scale 7 steps
    // make an octave, 12 semitones, and 9 steps go two further: 12 + 4 = 16. A negative count
    // stays at 0.
    const std::vector<Case> cases{{SFXInstance::majorScale, 3, 5},          {SFXInstance::majorScale, 0, 0},
                                  {SFXInstance::majorScale, -2, 0},         {SFXInstance::majorScale, 7, 12},
                                  {SFXInstance::majorScale, 9, 16},         {SFXInstance::majorScaleLoop, 7, -2},
                                  {SFXInstance::majorScaleMirrored, 14, 0}, {SFXInstance::test, 4, 0}};
    for (const Case& c : cases) {
        instance->RisingPitchShiftingScale(c.scale, c.count);
        // The pitch is 1.06 to the power of the semitones, so 12 give about 2.01, nearly double.
        // All cases share one player, so each call must replace the pitch and not multiply the
        // previous one.
        EXPECT_FLOAT_EQ(instance->audioSource->pitch, std::pow(1.06f, static_cast<float>(c.semitones)))
            << c.count << " steps";
    }
    // Unlike a step count on the scale, a negative number of semitones is used as it is and lowers
    // the pitch, here to about 0.5.
    instance->RisingPitchShiftingSemiTone(-12);
    EXPECT_FLOAT_EQ(instance->audioSource->pitch, std::pow(1.06f, -12.0f));
}

TEST_F(AudioSfxTest, RandomSoundsKeepTheirGapAndDrawEveryClipAlike) {
    SceneObject* feet = scene.CreateObject("Feet");
    auto* source = feet->AddComponent<AudioSource>();
    auto* steps = feet->AddComponent<toolkit::RandomAudioWithDelay>();
    EXPECT_EQ(steps->source.Get(), source) << "the source beside it by default";
    // A power of two, like the times below, so "exactly at the gap" is compared without rounding.
    steps->minDelay = 0.25f;
    steps->randomClips = {Clip("a"), Clip("b"), Clip("c")};

    // Game time, set by hand: the gap must be exceeded, not just reached.
    struct Case { double at; float ratio; bool plays; };
    // The gap is minDelay times the ratio and counts from the last sound played. 0.5 plays because
    // the refused try at 0.25 did not restart the gap. With ratio 2 the gap is 0.5, so 1.0 is only
    // just reached and refused, while 1.0625 is past it.
    const std::vector<Case> cases{{0.0, 1.0f, true},  {0.25, 1.0f, false}, {0.5, 1.0f, true},
                                  {0.875, 2.0f, false}, {1.0, 2.0f, false}, {1.0625, 2.0f, true}};
    for (const Case& c : cases) {
        Time::State().gameTime = c.at;
        steps->SetRatioMinDelay(c.ratio);
        const int before = steps->PlayCount();
        steps->PlayNext();
        EXPECT_EQ(steps->PlayCount() - before, c.plays ? 1 : 0) << "at " << c.at;
    }
    EXPECT_TRUE(source->IsPlaying()) << "played as a one-shot on the source";

    // A ratio of zero makes the gap zero, so each 0.001 step below is enough to play again.
    steps->SetRatioMinDelay(0.0f);
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail now and then.
    steps->Reseed(42);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 3000; ++i) {
        Time::State().gameTime += 0.001;
        steps->PlayNext();
        ++drawn[steps->LastClip()];
    }
    ASSERT_EQ(drawn.size(), 3u);
    // 3000 draws over three clips should give 1000 each. The standard deviation is about 26, so
    // 120 is generous for a fair draw but still catches a clip that is favoured.
    for (const auto& [name, count] : drawn) EXPECT_NEAR(count, 1000, 120) << name;

    steps->randomClips.clear();
    const int before = steps->PlayCount();
    // Moves well past the gap, so the empty list is the only reason left for not playing.
    Time::State().gameTime += 1.0;
    steps->PlayNext();
    EXPECT_EQ(steps->PlayCount(), before) << "an empty list plays nothing";
}

TEST_F(AudioSfxTest, TheSoundSwitchDrivesBothGroupsAndTheListener) {
    // The manager is given only the mixer, so these names must match the ones it uses by default.
    auto mixer = std::make_shared<engine::AudioMixer>(
        std::vector<engine::AudioMixerParameter>{{"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}});
    auto* manager = scene.CreateObject("Audio")->AddComponent<toolkit::AudioManager>();
    manager->mixer = mixer;

    // Starts at 1, a value that no check below expects, so a read that left it untouched would be
    // noticed.
    float music = 1.0f, effects = 1.0f;
    // Everything off: both groups drop to -100 and the listener is disabled. Switching a group on
    // sets it back to 0.
    manager->Setup(false, false, false);
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", effects));
    EXPECT_EQ(music, -100.0f);
    EXPECT_EQ(effects, -100.0f);
    EXPECT_FALSE(listener->Enabled()) << "found in the scene";

    manager->SetSFXEnabled(true);
    mixer->GetFloat("SFXVolume", effects);
    mixer->GetFloat("MusicVolume", music);
    EXPECT_EQ(effects, 0.0f);
    EXPECT_EQ(music, -100.0f) << "only the group asked for";
    manager->SetMasterEnabled(true);
    EXPECT_TRUE(listener->Enabled());
}

TEST_F(AudioSfxTest, ACrossFadeHandsTheMusicOverAndEndsOnFullVolume) {
    auto* manager = scene.CreateObject("Audio")->AddComponent<toolkit::AudioManager>();
    // The sources loop, so they do not run out by themselves, and one that has stopped was stopped
    // by the manager.
    auto music = [&](const char* name) {
        auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = Clip(name, 1.0f);
        s->loop = true;
        return s;
    };
    AudioSource* first = music("First");
    AudioSource* second = music("Second");
    manager->PlayMusic(first);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), first);

    // The fade lasts 30 frames. After 15 both volumes should be near 0.5; one frame changes them
    // by about 0.033, so the tolerance of 0.05 allows for one frame either way.
    manager->CrossFadeMusic(second, 0.5f);
    EXPECT_EQ(manager->CurrentMusicSource(), second) << "current at once";
    EXPECT_TRUE(second->IsPlaying());
    Frames(15);
    EXPECT_NEAR(first->volume, 0.5f, 0.05f);
    EXPECT_NEAR(second->volume, 0.5f, 0.05f);
    // Brings the total to 35 frames, past the end of the fade. The new volume must then be exactly
    // 1, not merely close to it.
    Frames(20);
    EXPECT_FALSE(manager->CrossFading());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(second->volume, 1.0f);

    manager->PlayMusic(first);
    EXPECT_FALSE(second->IsPlaying()) << "the previous music stops";
    manager->StopCurrentMusic();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), nullptr);
}

TEST_F(AudioSfxTest, ButtonsAndTogglesClickThroughTheSceneController) {
    // Counts players by the name they get from the clip "click". That clip lasts one second, far
    // longer than the frames run here, so no player vanishes before it is counted.
    auto clickCount = [&] {
        int n = 0;
        for (AudioSource* s : scene.FindAll<AudioSource>())
            if (s->Owner().Name() == "SFX_click") ++n;
        return n;
    };
    SceneObject* ui = scene.CreateObject("Button");
    auto* button = ui->AddComponent<engine::Button>();
    auto* toggle = ui->AddComponent<engine::Toggle>();
    ui->AddComponent<toolkit::ButtonClickSound>();
    // The click sound subscribes during a frame and not when it is added, so one has to pass
    // before the first click.
    Frames(1);
    button->Click();
    EXPECT_EQ(clickCount(), 0) << "no controller: silent";

    // Added after the first node has already had its frame, which is what leaves that node silent
    // to the end of the test.
    auto* controller = scene.CreateObject("ButtonSounds")->AddComponent<toolkit::ButtonSoundsController>();
    controller->clickSound.clip = Clip("click", 1.0f);
    SceneObject* other = scene.CreateObject("Toggle");
    auto* otherButton = other->AddComponent<engine::Button>();
    auto* otherToggle = other->AddComponent<engine::Toggle>();
    other->AddComponent<toolkit::ButtonClickSound>();
    Frames(1);
    otherButton->Click();
    otherToggle->Click();
    // One player for the button and one for the toggle: a single ButtonClickSound serves both on
    // its node.
    EXPECT_EQ(clickCount(), 2);
    for (AudioSource* s : scene.FindAll<AudioSource>())
        if (s->Owner().Name() == "SFX_click") {
            // The player hangs under the controller and not under the clicked button, so hiding
            // the button would not cut its sound off.
            EXPECT_EQ(s->GetTransform().Parent(), &controller->GetTransform());
        }
    toggle->Click();
    EXPECT_EQ(clickCount(), 2) << "subscribed before the controller existed";
}

}  // namespace
