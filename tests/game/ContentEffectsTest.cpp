// The shipped effects, sounds and their wiring: every effect template loads
// and plays the way the game plays it, and the slot machine and threshold
// gates of assets/ show theirs.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/track/SlotMachine.h"
#include "game/track/ThresholdRichZone.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/FX.h"
#include "toolkit/pool/DelayedDestroy.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using toolkit::FX;

// How the game starts an effect, which decides what its template must carry. A OneShot is played
// with FX::PlayInstance, which hands out a pooled copy, so the template needs a PooledObject and a
// DelayedDestroy that gives the copy back. An InPlace effect is copied below its holder once and
// driven with PlayParticles and StopParticles, so it must have neither component. The tests below
// split the table on this value.
enum class Kind { OneShot, InPlace };

// The effects other parts of the game name, and how they are played.
struct Expected {
    const char* name;
    Kind kind;
    bool looping;
};
// This table must match the json files in the fx folder exactly, so adding, renaming or removing
// an effect means editing both. The looping flag is compared with each particle system of the
// effect; DoorConfetti is the in-place effect that runs out by itself.
const std::vector<Expected> kEffects = {
    {"GainPop", Kind::OneShot, false},         {"LossPop", Kind::OneShot, false},
    {"ShopLevelChange", Kind::OneShot, false}, {"ThresholdPass", Kind::OneShot, false},
    {"ThresholdFail", Kind::OneShot, false},   {"SlotWinBurst", Kind::OneShot, false},
    {"SlotLoseBurst", Kind::OneShot, false},   {"RoomUpgradeDust", Kind::OneShot, false},
    {"GachaComplete", Kind::OneShot, false},   {"GainStream", Kind::InPlace, true},
    {"LossStream", Kind::InPlace, true},       {"DoorConfetti", Kind::InPlace, false},
};

// The effect systems an FX plays.
std::vector<engine::ParticleSystem*> Systems(const FX& fx) {
    // An unset particles reference and empty array slots are skipped. A system wired into both
    // places would be listed twice, which the count check against the hierarchy would then report.
    std::vector<engine::ParticleSystem*> out;
    if (fx.particles) out.push_back(fx.particles.Get());
    for (const auto& p : fx.particlesArray)
        if (p) out.push_back(p.Get());
    return out;
}

int LiveParticles(const FX& fx) {
    // Summed over the wired systems, so zero means that each of them is empty, not just the first.
    int n = 0;
    for (engine::ParticleSystem* p : Systems(fx)) n += p->ParticleCount();
    return n;
}

// The sounds started below a node, by clip name.
std::vector<std::string> SoundsBelow(const engine::SceneObject& node) {
    // The names are those of the objects carrying the SFXInstance, so callers compare against
    // object names such as "SFX_SlotSpin" rather than asset paths.
    std::vector<std::string> out;
    for (toolkit::SFXInstance* s : node.GetComponentsInChildren<toolkit::SFXInstance>())
        out.push_back(s->Owner().Name());
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The playing copies of an effect template below a node (pooled copies are
// named after their template).
std::vector<FX*> EffectsBelow(const engine::SceneObject& node, const std::string& templateName) {
    std::vector<FX*> out;
    for (FX* fx : node.GetComponentsInChildren<FX>())
        if (fx->Owner().Name().rfind(templateName + "_", 0) == 0) out.push_back(fx);
    return out;
}

class ContentEffectsTest : public PlayerTestBase {
protected:
    // Types are registered and the asset root is set before a test loads its first template. The
    // shared random generator gets a fixed seed so that random draws repeat from run to run.
    void SetUp() override {
        PlayerTestBase::SetUp();
        RegisterAllTypes(engine::TypeRegistry::Instance());
        db.SetRoot(FD_SOURCE_DIR "/assets");
        engine::Random::Shared() = engine::Random(7);
        engine::AudioSystem::Instance().UseNullDevice(8000);
        scene.CreateObject("Ears")->AddComponent<engine::AudioListener>();
        engine::SceneObject* pools = scene.CreateObject("Pools");
        // The object stays inactive until poolsContainer is assigned, so the manager first becomes
        // active with its container already in place.
        pools->SetActive(false);
        container = scene.CreateObject("Free", &pools->GetTransform());
        pools->AddComponent<toolkit::PoolsManager>()->poolsContainer = &container->GetTransform();
        pools->SetActive(true);
    }
    // The audio system is a singleton that outlives the test, so the device set up with 8000 is
    // replaced by one with the default argument for whichever test runs next.
    void TearDown() override { engine::AudioSystem::Instance().UseNullDevice(); }

    // Returns the FX on the loaded template itself, not on a copy. Tests may read its settings or
    // play instances from it, but should not change it.
    FX& Effect(const std::string& name) {
        engine::SceneObject* t = db.LoadTemplate("fx/" + name);
        FX* fx = t->GetComponent<FX>();
        EXPECT_NE(fx, nullptr) << name;
        return *fx;
    }
    template <class T>
    T* Place(const std::string& path, const glm::vec3& at) {
        // The position is set after parenting, through the transform's SetPosition, and the
        // component is looked up on the root of the copy.
        engine::SceneObject* copy = scene.Instantiate(*db.LoadTemplate(path), &dynamicCont->GetTransform());
        copy->GetTransform().SetPosition(at);
        return copy->GetComponent<T>();
    }

    engine::AssetDatabase db;
    // Parent of the free pooled copies; a copy that has been given back is expected directly below
    // it.
    engine::SceneObject* container = nullptr;
};

TEST_F(ContentEffectsTest, TheEffectsFolderHoldsEveryNamedEffectAndNothingElse) {
    std::vector<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(db.Root() / "fx"))
        if (entry.is_regular_file() && entry.path().extension() == ".json") shipped.push_back(entry.path().stem());
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    // Comparing whole vectors catches a missing name, an extra one and a name listed twice.
    std::sort(shipped.begin(), shipped.end());
    std::vector<std::string> named;
    for (const Expected& e : kEffects) named.emplace_back(e.name);
    std::sort(named.begin(), named.end());
    EXPECT_EQ(shipped, named) << "an effect nobody names, or a named one missing";
}

TEST_F(ContentEffectsTest, EveryEffectIsBuiltForTheWayItIsPlayed) {
    for (const Expected& e : kEffects) {
        SCOPED_TRACE(e.name);
        FX& fx = Effect(e.name);
        const engine::SceneObject& root = fx.Owner();
        const std::vector<engine::ParticleSystem*> systems = Systems(fx);
        ASSERT_FALSE(systems.empty());
        // A particle system added to the template but not wired into the FX makes the two counts
        // differ; the effect would neither start nor stop it.
        EXPECT_EQ(systems.size(), root.GetComponentsInChildren<engine::ParticleSystem>(engine::Search{true, true}).size())
            << "every particle system below is one the effect plays and stops";
        EXPECT_TRUE(fx.cameraTrigger.empty() || fx.cameraTrigger == "Shake" || fx.cameraTrigger == "ShakeSmall")
            << fx.cameraTrigger;
        float longest = 0.0f;
        for (engine::ParticleSystem* p : systems) {
            EXPECT_FALSE(p->playOnAwake) << p->Owner().Name() << ": plays only when the effect does";
            EXPECT_EQ(p->looping, e.looping) << p->Owner().Name();
            EXPECT_GT(p->burstCount + p->emissionRate, 0.0f) << p->Owner().Name() << " emits nothing";
            // Time until the last particle dies: a system with an emission rate may still emit at
            // the end of its duration, while a pure burst counts from time zero. With rate 20,
            // duration 0.5 and lifetime 0.8 that is 1.3, against 0.8 for a burst alone. The
            // slowest system decides, so here the DelayedDestroy delay must lie between 1.3 and
            // 1.9.
            const float emitting = p->emissionRate > 0.0f ? p->duration : 0.0f;
            longest = std::max(longest, emitting + p->startLifetime);
        }
        auto* pooled = root.GetComponent<toolkit::PooledObject>();
        auto* giveBack = root.GetComponent<toolkit::DelayedDestroy>();
        if (e.kind == Kind::OneShot) {
            ASSERT_NE(pooled, nullptr);
            ASSERT_NE(giveBack, nullptr);
            EXPECT_GE(giveBack->delay, longest) << "given back before its last particle has died";
            EXPECT_LE(giveBack->delay, longest + 0.6f) << "kept out of its pool long after it shows nothing";
        } else {
            EXPECT_EQ(pooled, nullptr) << "in-place effects live in the template that plays them";
            EXPECT_EQ(giveBack, nullptr);
        }
    }
}

TEST_F(ContentEffectsTest, AOneShotEffectPlaysFromItsPoolGoesBackAndPlaysAgainFromTheSameCopy) {
    engine::SceneObject* spot = scene.CreateObject("Spot");
    spot->GetTransform().SetPosition({0.0f, 1.0f, 5.0f});
    for (const Expected& e : kEffects) {
        if (e.kind != Kind::OneShot) continue;
        SCOPED_TRACE(e.name);
        FX& fx = Effect(e.name);
        const float delay = fx.Owner().GetComponent<toolkit::DelayedDestroy>()->delay;
        FX* copy = fx.PlayInstance(&spot->GetTransform());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, &fx);
        EXPECT_EQ(copy->GetTransform().Parent(), &spot->GetTransform());
        Frames(2);
        EXPECT_GT(LiveParticles(*copy), 0) << "shows something at once";
        // The delay in frames at 60 a second, with two spare frames to cover the truncation and
        // the frame that does the release. A delay of 1.5 gives 90 + 2 = 92.
        const int frames = static_cast<int>(delay * 60.0f) + 2;
        Frames(frames);
        EXPECT_FALSE(copy->Owner().ActiveSelf()) << "given back by its DelayedDestroy";
        EXPECT_EQ(copy->GetTransform().Parent(), &container->GetTransform());
        EXPECT_EQ(LiveParticles(*copy), 0);

        // The copy pointer is still valid here because giving back deactivates and reparents the
        // object instead of destroying it. It is the free copy of this template, so a second play
        // has to return it rather than build another.
        FX* again = fx.PlayInstance(&spot->GetTransform());
        EXPECT_EQ(again, copy) << "the pool hands out the same copy";
        Frames(2);
        EXPECT_GT(LiveParticles(*again), 0) << "and it plays again";
        // Released by hand instead of waiting out the delay again, so the spot is clear for the
        // next effect.
        toolkit::PoolsManager::ReleaseObject(again->Owner());
    }
}

TEST_F(ContentEffectsTest, AnInPlaceEffectPlaysStopsAndPlaysAgainWhereItIsInstanced) {
    for (const Expected& e : kEffects) {
        if (e.kind != Kind::InPlace) continue;
        SCOPED_TRACE(e.name);
        // As the character and the finish doors carry them: a child copy of the template.
        engine::SceneObject* holder = scene.CreateObject("Holder");
        FX* fx = scene.Instantiate(Effect(e.name), &holder->GetTransform());
        ASSERT_NE(fx, nullptr);
        // A few frames without a play call would expose a system that starts by itself.
        Frames(5);
        EXPECT_EQ(LiveParticles(*fx), 0) << "quiet until played";
        // The second round proves that stopping leaves the effect able to start again.
        for (int round = 0; round < 2; ++round) {
            fx->PlayParticles();
            Frames(12);
            EXPECT_GT(LiveParticles(*fx), 0) << "round " << round;
            fx->StopParticles();
            // 200 frames are a little over three seconds, time for particles already out to die
            // after the stop.
            Frames(200);
            EXPECT_EQ(LiveParticles(*fx), 0) << "round " << round;
        }
        scene.DestroyImmediate(holder);
    }
}

TEST_F(ContentEffectsTest, TheNewSoundsLoadAndDiffer) {
    const char* names[] = {"SlotWin", "SlotLose", "Confetti", "RoomUpgrade", "GachaTick", "Whoosh"};
    std::vector<std::vector<float>> seen;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto clip = db.Load<engine::AudioClip>(std::string("audio/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 1.5f) << "short";
        // Compares the full sample data with each clip loaded before it, which catches one
        // recording shipped under two names.
        for (const auto& other : seen) EXPECT_NE(clip->Samples(), other);
        seen.push_back(clip->Samples());
    }
}

class ContentSlotMachineTest : public ContentEffectsTest {
protected:
    // The shipped machine in front of a character that runs into it.
    SlotMachine* Machine(float prctWin) {
        auto* m = Place<SlotMachine>("slots/SlotMachine", {0.0f, 0.0f, 3.0f});
        // Overrides the shipped chance before the character is made or a frame runs, so the
        // outcome is fixed, not drawn.
        m->prctWin = prctWin;
        return m;
    }
};

TEST_F(ContentSlotMachineTest, TheShippedMachineSpinsThenPlaysItsWinOrItsLoss) {
    struct Case {
        float prctWin;
        const char* sound;
        const char* effect;
        const char* otherEffect;
    };
    // Note the direction: a prctWin of 0 is expected to show the win and 100 the loss. The two
    // extremes leave nothing to chance.
    for (const Case& c : std::vector<Case>{{0.0f, "SFX_SlotWin", "SlotWinBurst", "SlotLoseBurst"},
                                           {100.0f, "SFX_SlotLose", "SlotLoseBurst", "SlotWinBurst"}}) {
        SCOPED_TRACE(c.sound);
        SlotMachine* m = Machine(c.prctWin);
        TestCharacter ch = MakeCharacter();
        ch.player->Go();
        // Runs at most 60 frames and stops as soon as the machine is used; if the character never
        // arrives, the assertion after the loop fails instead of the test hanging.
        int frames = 0;
        while (!m->IsUse() && frames++ < 60) Frames(1);
        ASSERT_TRUE(m->IsUse()) << "the character reached the machine";
        Frames(1);  // the reels see the machine used
        const std::vector<std::string> sounds = SoundsBelow(m->Owner());
        EXPECT_TRUE(Has(sounds, c.sound));
        EXPECT_TRUE(Has(sounds, "SFX_SlotSpin")) << "the reels turn with their sound";
        const std::vector<FX*> shown = EffectsBelow(m->Owner(), c.effect);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0]->Owner().ActiveInHierarchy());
        EXPECT_GT(LiveParticles(*shown[0]), 0);
        EXPECT_TRUE(EffectsBelow(m->Owner(), c.otherEffect).empty());
        scene.DestroyImmediate(&ch.player->Owner());
        // Pooled effects and sounds sit below the machine while they play. They go back to their
        // pools first, because destroying the machine would destroy them along with it.
        toolkit::PoolsManager::ReleaseAllPooledChildren(m->GetTransform());
        scene.DestroyImmediate(&m->Owner());
    }
}

class ContentThresholdTest : public ContentEffectsTest {};

TEST_F(ContentThresholdTest, TheShippedGatesShowPassAndFailWhereTheCharacterCrossesThem) {
    struct Case {
        const char* gate;
        bool passes;  // the character starts with 20
        const char* effect;
        const char* sound;
    };
    // The starting 20 is enough for Threshold20, so reaching the amount exactly counts as a pass;
    // the two higher gates turn the same character away.
    const std::vector<Case> cases = {
        {"gates/Threshold20", true, "ThresholdPass", "SFX_Whoosh"},
        {"gates/Threshold40", false, "ThresholdFail", "SFX_Thud"},
        {"gates/Threshold60", false, "ThresholdFail", "SFX_Thud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        auto* gate = Place<ThresholdRichZone>(c.gate, {0.0f, 0.0f, 3.0f});
        ASSERT_NE(gate, nullptr);
        TestCharacter ch = MakeCharacter();
        ch.player->Go();
        int lost = 0;
        // The counter is captured by reference, so the character holding this listener is
        // destroyed before the counter leaves scope. A failed gate must raise onLose exactly once,
        // a passed one not at all.
        ch.rich->onLose.Add([&] { ++lost; });
        int frames = 0;
        while (!gate->IsUse() && frames++ < 60) Frames(1);
        ASSERT_TRUE(gate->IsUse()) << "the character crossed the gate";
        EXPECT_EQ(lost, c.passes ? 0 : 1);
        Frames(1);
        const std::vector<FX*> shown = EffectsBelow(gate->Owner(), c.effect);
        ASSERT_EQ(shown.size(), 1u) << c.effect;
        EXPECT_GT(LiveParticles(*shown[0]), 0);
        EXPECT_TRUE(Has(SoundsBelow(gate->Owner()), c.sound));
        scene.DestroyImmediate(&ch.player->Owner());
        toolkit::PoolsManager::ReleaseAllPooledChildren(gate->GetTransform());
        scene.DestroyImmediate(&gate->Owner());
    }
}

}  // namespace
}  // namespace game::testing
