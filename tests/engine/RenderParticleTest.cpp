#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RenderParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Random::Shared() = Random(1);
    }
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        SceneObject* o = scene.CreateObject("Fx");
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->emissionRate = 30.0f;
        p->startLifetime = 2.0f;
        p->startSpeed = 4.0f;
        o->SetActive(true);
        return p;
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) scene.Tick(kFrame);
    }
    Scene scene;
};

TEST_F(RenderParticleTest, PlayEmitsAtTheRateAndParticlesMoveAndDie) {
    ParticleSystem* p = MakeSystem();
    Run(0.5f);
    EXPECT_EQ(p->ParticleCount(), 0);  // not playing on awake
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    Run(1.0f);
    EXPECT_NEAR(p->ParticleCount(), 30, 1);
    // They leave along forward (+z) within the cone, at the start speed.
    for (const Particle& q : p->Particles()) {
        EXPECT_GT(q.velocity.z, 0.0f);
        EXPECT_NEAR(glm::length(q.velocity), 4.0f, 1e-4f);
    }
    Run(2.0f);  // steady state: rate x lifetime
    EXPECT_NEAR(p->ParticleCount(), 60, 2);
}

TEST_F(RenderParticleTest, StopEndsEmissionAndLiveParticlesRunOut) {
    ParticleSystem* p = MakeSystem();
    p->Play();
    Run(1.0f);
    const int before = p->ParticleCount();
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    Run(0.5f);
    EXPECT_EQ(p->ParticleCount(), before);  // none new, none old enough to die yet
    EXPECT_TRUE(p->IsAlive());
    Run(2.0f);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());

    p->Play();
    Run(0.5f);
    EXPECT_GT(p->ParticleCount(), 0);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsPlaying());
}

TEST_F(RenderParticleTest, BurstsStartEachCycleAndANonLoopingSystemEnds) {
    ParticleSystem* p = MakeSystem();
    p->emissionRate = 0.0f;
    p->burstCount = 12;
    p->duration = 1.0f;
    p->startLifetime = 0.25f;
    p->Play();
    scene.Tick(kFrame);
    EXPECT_EQ(p->ParticleCount(), 12);
    Run(0.5f);
    EXPECT_EQ(p->ParticleCount(), 0);
    Run(0.55f);  // into the second cycle
    EXPECT_EQ(p->ParticleCount(), 12);

    p->Stop();
    p->Clear();
    p->looping = false;
    p->Play();
    Run(1.2f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(RenderParticleTest, PlayOnAwakeRestartsOnEachActivationAndTimeScaleZeroFreezes) {
    ParticleSystem* p = MakeSystem(true);
    Run(0.5f);
    EXPECT_GT(p->ParticleCount(), 0);
    p->Owner().SetActive(false);  // back to a pool
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    p->Owner().SetActive(true);
    EXPECT_TRUE(p->IsPlaying());

    Run(0.2f);
    const std::vector<Particle> frozen = p->Particles();
    Time::SetTimeScale(0.0f);
    Run(0.5f);
    ASSERT_EQ(p->ParticleCount(), static_cast<int>(frozen.size()));
    EXPECT_EQ(p->Particles().back().position, frozen.back().position);
}

TEST_F(RenderParticleTest, PlayReachesSystemsBelowUnlessAskedNotTo) {
    ParticleSystem* parent = MakeSystem();
    SceneObject* childObject = scene.CreateObject("Sparks", &parent->GetTransform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->Stop();
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(RenderParticleTest, TheSameSeedGivesTheSameParticles) {
    auto runWithSeed = [&](int seed) {
        Random::Shared() = Random(seed);
        ParticleSystem* p = MakeSystem(true);
        p->coneAngle = 40.0f;
        p->gravityModifier = 1.0f;
        Run(0.5f);
        std::vector<glm::vec3> positions;
        for (const Particle& q : p->Particles()) positions.push_back(q.position);
        scene.DestroyImmediate(&p->Owner());
        return positions;
    };
    const auto first = runWithSeed(42);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(runWithSeed(42), first);
    EXPECT_NE(runWithSeed(43), first);
}

}  // namespace
