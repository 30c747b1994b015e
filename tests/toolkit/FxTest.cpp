/*
 * Plays effects made from a template and checks their particles, sound, animator triggers,
 * placement and return to the pool. The fixture keeps the template in one scene, which is not
 * ticked, and the pools, spawner and live copies in another, which Frames advances in fixed steps.
 * A test normally changes the template first, asks it for an instance, runs some frames and
 * inspects the copy. The last test needs no scene: it feeds JSON templates to an asset database
 * and reads the refusal text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/fx/FX.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/pool/DelayedDestroy.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ToolkitAudioTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Time;
using engine::Transform;
using toolkit::FX;

constexpr float kFrame = 1.0f / 60.0f;

// Builds a controller with a single Idle state and one trigger parameter per name. A failed build
// is reported as a test failure, but the asset is still returned.
std::shared_ptr<engine::AnimatorControllerAsset> Triggers(std::vector<std::string> names) {
    auto asset = std::make_shared<engine::AnimatorControllerAsset>();
    nlohmann::json params = nlohmann::json::array();
    for (const std::string& n : names) params.push_back({{"name", n}, {"type", "trigger"}});
    std::string error;
    EXPECT_TRUE(asset->Build({{"parameters", params}, {"states", {{{"name", "Idle"}}}}}, error)) << error;
    return asset;
}

class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Copies are made through the registered types.
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitAudioTypes(engine::TypeRegistry::Instance());
        engine::AudioSystem::Instance().UseNullDevice(8000);
        scene.CreateObject("Ears")->AddComponent<engine::AudioListener>();
        SceneObject* pools = scene.CreateObject("Pools");
        // The object is inactive while the component is added, so poolsContainer is already set
        // when the manager comes to life on activation.
        pools->SetActive(false);
        container = scene.CreateObject("Free", &pools->GetTransform());
        pools->AddComponent<toolkit::PoolsManager>()->poolsContainer = &container->GetTransform();
        pools->SetActive(true);
        spawner = scene.CreateObject("Spawner");
        // A position and rotation away from the defaults let the placement tests tell a copied
        // transform from an untouched one.
        spawner->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        spawner->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

        // The effect template: pooled, with particles on itself and a child,
        // a "Play" trigger, a sound and a give-back after half a second.
        SceneObject* t = store.CreateObject("Boom");
        t->AddComponent<toolkit::PooledObject>();
        fx = t->AddComponent<FX>();
        fx->particles = Particles(*t);
        fx->particlesArray = {Particles(*store.CreateObject("Sparks", &t->GetTransform()))};
        fx->animator = t->AddComponent<engine::Animator>();
        fx->animator->SetController(Triggers({"Play"}));
        // 2000 samples at 1000 per second last 2 s, well past the 0.5 s give-back, so the sound is
        // still playing when the copy returns to its pool.
        fx->soundFx.clip = engine::AudioClip::FromSamples("boom", 1000, 1, std::vector<float>(2000, 0.3f));
        t->AddComponent<toolkit::DelayedDestroy>()->delay = 0.5f;
    }
    void TearDown() override {
        engine::AudioSystem::Instance().UseNullDevice();
        Time::Reset();
    }
    static engine::ParticleSystem* Particles(SceneObject& o) {
        auto* p = o.AddComponent<engine::ParticleSystem>();
        // With this off, a playing system proves that the effect started it.
        p->playOnAwake = false;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }

    engine::Scene store{false};
    engine::Scene scene;
    SceneObject* container = nullptr;
    SceneObject* spawner = nullptr;
    // Points at the template in the store, not at a playing copy. Fields set here reach the copies
    // made afterwards.
    FX* fx = nullptr;
};

TEST_F(FxTest, AnEffectComesFromItsPoolPlaysEverythingAndGoesBackAfterItsDelay) {
    FX* copy = fx->PlayInstance(&spawner->GetTransform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, fx);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &spawner->GetTransform()) << "parented to the spawner";
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(copy->particles->IsPlaying());
    EXPECT_TRUE(copy->particlesArray[0]->IsPlaying());
    EXPECT_NE(copy->particles.Get(), fx->particles.Get()) << "the copy's own particles";
    // The trigger is still pending because no frame has been ticked since the play.
    EXPECT_TRUE(copy->animator->IsTriggerPending("Play"));
    ASSERT_NE(copy->SfxInstance(), nullptr);
    EXPECT_EQ(copy->SfxInstance()->GetTransform().Parent(), &copy->GetTransform()) << "the sound plays at the copy";
    EXPECT_EQ(copy->SfxInstance()->Owner().Name(), "SFX_boom");
    // Held as a Ref because the sound object is destroyed below; the Ref then tests false where a
    // raw pointer would dangle.
    Ref<toolkit::SFXInstance> sound(copy->SfxInstance());

    // 29 frames are about 0.483 s, just short of the 0.5 s delay; three more make 0.533 s, just
    // past it.
    Frames(29);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    Frames(3);
    EXPECT_FALSE(copy->Owner().ActiveSelf()) << "DelayedDestroy gave it back";
    EXPECT_EQ(copy->GetTransform().Parent(), &container->GetTransform());
    EXPECT_FALSE(sound) << "its sound went with it, though the clip had more to play";

    FX* again = fx->PlayInstance(&spawner->GetTransform());
    EXPECT_EQ(again, copy) << "reused from the pool";
    EXPECT_TRUE(again->particles->IsPlaying());
    ASSERT_NE(again->SfxInstance(), nullptr);
    EXPECT_NE(again->SfxInstance(), sound.Get());

    again->StopParticles();
    EXPECT_FALSE(again->particles->IsPlaying());
    EXPECT_FALSE(again->particlesArray[0]->IsPlaying());
}

TEST_F(FxTest, WhereAnEffectIsPlacedAndParented) {
    SceneObject* hud = scene.CreateObject("Hud");
    hud->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    // The first argument gives position and rotation, the second the parent, so the copy hangs
    // under the HUD yet stands at the spawner.
    FX* placed = fx->PlayInstance(&spawner->GetTransform(), &hud->GetTransform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Parent(), &hud->GetTransform());
    const glm::vec3 p = placed->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f) << "at the spawner";
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform().Rotation(), spawner->GetTransform().Rotation())), 1.0f, 1e-5f);

    fx->defaultSpawningCont = &hud->GetTransform();
    FX* fallback = fx->PlayNow();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetTransform().Parent(), &hud->GetTransform()) << "no place given: the default one";
    EXPECT_EQ(fallback->GetTransform().LocalPosition(), glm::vec3(0.0f));

    EXPECT_EQ(FX::TryPlayInstance(nullptr, &spawner->GetTransform()), nullptr);
}

TEST_F(FxTest, TheCameraTriggerReachesTheMainCameraOnlyWhenItCarriesTheEffectAnimator) {
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    fx->cameraTrigger = "Shake";
    // Played once before the camera has an FXCamAnimator: the missing receiver must not stop the
    // rest of the effect.
    FX* copy = fx->PlayInstance(&spawner->GetTransform());
    ASSERT_NE(copy, nullptr) << "no camera animator: that step is skipped";

    auto* animator = cam->AddComponent<engine::Animator>();
    animator->SetController(Triggers({"Shake"}));
    // The trigger reaches the animator named by this component, so both the component and its
    // field are needed.
    cam->AddComponent<toolkit::FXCamAnimator>()->animator = animator;
    fx->PlayInstance(&spawner->GetTransform());
    EXPECT_TRUE(animator->IsTriggerPending("Shake"));
}

TEST_F(FxTest, ACopyGivenBackEarlyComesBackQuietAndPlaysAfreshWhenHandedOutAgain) {
    // One burst of 5 and no steady emission give an exact count to compare.
    fx->particles->burstCount = 5;
    fx->particles->emissionRate = 0.0f;
    FX* copy = fx->PlayInstance(&spawner->GetTransform());
    ASSERT_NE(copy, nullptr);
    Frames(2);
    ASSERT_EQ(copy->particles->ParticleCount(), 5);
    toolkit::PoolsManager::ReleaseObject(copy->Owner());  // before its delay: a level ends
    EXPECT_FALSE(copy->ParticlesPlaying());
    EXPECT_EQ(copy->particles->ParticleCount(), 0);
    EXPECT_EQ(copy->SfxInstance(), nullptr);

    FX* again = fx->PlayInstance(&spawner->GetTransform());
    ASSERT_EQ(again, copy);
    EXPECT_TRUE(again->ParticlesPlaying());
    // Particles surviving from the first play would add to the new burst and push the count above
    // 5.
    Frames(1);
    EXPECT_EQ(again->particles->ParticleCount(), 5) << "one new burst, nothing left of the last play";
    // This makes 28 frames since the second hand-out, about 0.467 s. Counted from the first
    // hand-out it would be 30 frames, the full 0.5 s, so a countdown that had not restarted would
    // be due. Four more frames reach 0.533 s.
    Frames(27);
    EXPECT_TRUE(again->Owner().ActiveSelf()) << "the countdown restarted with the new hand-out";
    Frames(4);
    EXPECT_FALSE(again->Owner().ActiveSelf());
}

TEST_F(FxTest, ALoopingEffectInPlaceStopsAndRestartsCleanly) {
    SceneObject* aura = scene.CreateObject("Aura");
    FX* inPlace = aura->AddComponent<FX>();
    engine::ParticleSystem* stream = Particles(*aura);
    stream->looping = true;
    stream->duration = 1.0f;
    // 30 particles per second, each living 0.5 s, settle at 30 × 0.5 = 15 alive. The check below
    // allows 2 either way for frame rounding.
    stream->emissionRate = 30.0f;
    stream->startLifetime = 0.5f;
    inPlace->particles = stream;
    inPlace->StopParticles();  // as the character does at set-up
    Frames(10);
    EXPECT_EQ(stream->ParticleCount(), 0);

    for (int round = 0; round < 2; ++round) {
        inPlace->PlayParticles();
        inPlace->PlayParticles();  // entering a second zone of the same kind changes nothing
        Frames(30);
        EXPECT_NEAR(stream->ParticleCount(), 15, 2) << "round " << round;
        inPlace->StopParticles();
        EXPECT_FALSE(stream->IsPlaying());
        // Stopping ends emission but lets living particles finish. 31 frames are about 0.517 s,
        // longer than the 0.5 s lifetime, so even the youngest is gone. A return to the pool, by
        // contrast, clears them at once.
        Frames(31);
        EXPECT_EQ(stream->ParticleCount(), 0) << "the last ones ran out, round " << round;
    }
}

TEST(FxTemplateTest, AnEffectWithoutParticlesIsRefusedAtLoadNamingFileAndField) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
    toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
    toolkit::RegisterToolkitAudioTypes(engine::TypeRegistry::Instance());
    engine::AssetDatabase db;
    // Returns the refusal text, or "loaded" on success. Just LoadError is caught, so a JSON syntax
    // error in a case would escape and fail the test.
    auto load = [&](const std::string& path, const char* data) -> std::string {
        try {
            db.AddTemplate(path, nlohmann::json::parse(data));
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "loaded";
    };
    const std::string bare = load("fx/Bare", R"({"name": "Bare", "components": [{"type": "FX"}]})");
    EXPECT_NE(bare.find("fx/Bare.json: components[0](FX).particles"), std::string::npos) << bare;
    // A null entry in the array does not count as a particle system either.
    const std::string unwired = load("fx/Unwired", R"({"name": "Unwired", "components": [
        {"type": "FX", "particlesArray": [null]}, {"type": "ParticleSystem"}]})");
    EXPECT_NE(unwired.find("components[0](FX).particles"), std::string::npos)
        << "a particle system on the node is not enough: the effect must name it. " << unwired;
    // One listed system is enough without the main field. "#Sparks" refers to a node of the same
    // template by name, and the bare "#" in the next case to the node itself.
    EXPECT_EQ(load("fx/Listed", R"({"name": "Listed", "components": [{"type": "FX", "particlesArray": ["#Sparks"]}],
        "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})"), "loaded");
    EXPECT_EQ(load("fx/Own", R"({"name": "Own", "components": [{"type": "FX", "particles": "#"},
        {"type": "ParticleSystem"}]})"), "loaded");
}

}  // namespace
