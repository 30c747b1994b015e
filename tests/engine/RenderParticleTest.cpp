/*
 * Checks the particle system from emission to death: rate and bursts, shapes and spreads, and
 * changes over each particle's life. Tests drive it in two ways. Ticking the scene goes through
 * activation and time scale as in a running game, while calling Simulate directly gives exact
 * control of the step. Emission draws on one shared random generator, which the fixture reseeds,
 * so runs repeat. A system has to be set up before it plays, and several tests depend on that
 * order.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RenderParticleTest : public ::testing::Test {
protected:
    // A test below leaves the time scale at zero, and the generator is shared too; without these
    // resets the results would depend on which tests ran before.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Random::Shared() = Random(1);
    }
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        SceneObject* o = scene.CreateObject("Fx");
        // The object is inactive while the component is added and configured, so activation is the
        // moment playOnAwake is acted on and by then the values are in place. On an active object
        // the system could start with its defaults.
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
        // Rounds because the quotient may fall just below a whole number: 0.5 s must give 30
        // frames, and cutting off the fraction could give 29.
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
    // After 1 s at 30 per second none has reached its 2 s lifetime, so the count is simply what
    // was emitted. The margin of one allows for rounding at the frame edges.
    EXPECT_NEAR(p->ParticleCount(), 30, 1);
    // They leave along forward (+z) within the cone, at the start speed.
    for (const Particle& q : p->Particles()) {
        EXPECT_GT(q.velocity.z, 0.0f);
        EXPECT_NEAR(glm::length(q.velocity), 4.0f, 1e-4f);
    }
    Run(2.0f);  // steady state: rate x lifetime
    // After 3 s births and deaths balance: 30 per second * 2 s = 60.
    EXPECT_NEAR(p->ParticleCount(), 60, 2);
}

TEST_F(RenderParticleTest, StopEndsEmissionAndLiveParticlesRunOut) {
    ParticleSystem* p = MakeSystem();
    p->Play();
    Run(1.0f);
    const int before = p->ParticleCount();
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    // The oldest particle is 1 s old at the stop and 1.5 s here, still short of the 2 s lifetime.
    // The further 2 s below bring even the youngest past it.
    Run(0.5f);
    EXPECT_EQ(p->ParticleCount(), before);  // none new, none old enough to die yet
    EXPECT_TRUE(p->IsAlive());
    Run(2.0f);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());

    p->Play();
    Run(0.5f);
    EXPECT_GT(p->ParticleCount(), 0);
    // Clear removes the particles but does not stop the system, so emission would go on at the
    // next tick.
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
    // One frame, then 30, then 33 make 64 frames, or 1.07 s. The second burst came at 1 s and its
    // particles are about 0.07 s old, well within their 0.25 s.
    Run(0.55f);  // into the second cycle
    EXPECT_EQ(p->ParticleCount(), 12);

    p->Stop();
    // Stop alone would leave the 12 live particles in place, so they are removed before the run
    // that does not loop.
    p->Clear();
    p->looping = false;
    p->Play();
    // Long enough to pass the 1 s duration; a system that still looped would show a second burst
    // here.
    Run(1.2f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(RenderParticleTest, PlayOnAwakeRestartsOnEachActivationAndTimeScaleZeroFreezes) {
    ParticleSystem* p = MakeSystem(true);
    Run(0.5f);
    EXPECT_GT(p->ParticleCount(), 0);
    p->Owner().SetActive(false);  // back to a pool
    // Deactivation both empties and stops the system, so an object taken from a pool again shows
    // nothing of its earlier use.
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    p->Owner().SetActive(true);
    EXPECT_TRUE(p->IsPlaying());

    Run(0.2f);
    // A copy, since the system's own list goes on changing. It is not empty: 0.2 s at 30 per
    // second gives about 6 particles.
    const std::vector<Particle> frozen = p->Particles();
    Time::SetTimeScale(0.0f);
    Run(0.5f);
    ASSERT_EQ(p->ParticleCount(), static_cast<int>(frozen.size()));
    // The newest particle still has most of its life ahead, so only frozen time can explain that
    // it has not moved.
    EXPECT_EQ(p->Particles().back().position, frozen.back().position);
}

TEST_F(RenderParticleTest, PlayReachesSystemsBelowUnlessAskedNotTo) {
    ParticleSystem* parent = MakeSystem();
    SceneObject* childObject = scene.CreateObject("Sparks", &parent->GetTransform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    // This child was added to an active object, before playOnAwake was cleared. Stopping it gives
    // a known start whatever the activation did.
    child->Stop();
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(RenderParticleTest, TheSameSeedGivesTheSameParticles) {
    auto runWithSeed = [&](int seed) {
        // Seeded before the system is made, because activation already plays it and the draws may
        // begin from there.
        Random::Shared() = Random(seed);
        ParticleSystem* p = MakeSystem(true);
        p->coneAngle = 40.0f;
        p->gravityModifier = 1.0f;
        Run(0.5f);
        std::vector<glm::vec3> positions;
        for (const Particle& q : p->Particles()) positions.push_back(q.position);
        // A system left in the scene would tick along with the next one and take numbers from the
        // same generator, so equal seeds would no longer give equal positions.
        scene.DestroyImmediate(&p->Owner());
        return positions;
    };
    const auto first = runWithSeed(42);
    ASSERT_FALSE(first.empty());
    // Exact equality is meant: the same seed and the same steps must repeat every draw in the same
    // order.
    EXPECT_EQ(runWithSeed(42), first);
    EXPECT_NE(runWithSeed(43), first);
}

// A burst of `count` particles from a fresh system set up by `setup`, after one frame.
template <class F>
std::vector<Particle> Burst(Scene& scene, int count, F&& setup) {
    SceneObject* o = scene.CreateObject("Burst");
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->emissionRate = 0.0f;
    p->burstCount = count;
    // Raises or lowers the cap to the burst, so that it cannot cut the count short.
    p->maxParticles = count;
    setup(*p);
    p->Play();
    // A very short step releases the burst while age and travel stay close to zero, so the
    // particles are seen almost as they were born.
    p->Simulate(1e-4f);
    // Copied out before the object, and the system with it, is destroyed.
    std::vector<Particle> out = p->Particles();
    scene.DestroyImmediate(o);
    return out;
}

TEST_F(RenderParticleTest, ShapesSendParticlesTheirWayFromWithinTheirRadius) {
    struct Case {
        ParticleShape shape;
        glm::vec3 rotation;  // Euler degrees of the emitter
        float minUp, maxUp;  // bounds of the direction's world y
        float minForward;    // least world z of the direction
    };
    // With a half angle of 30 degrees a cone keeps at least cos 30 = 0.87 along its axis and at
    // most sin 30 = 0.5 to the side. Pitched by -90 degrees, its axis turns from z to world up and
    // the two bounds change places. The hemisphere opens along y, not forward, so its z is left
    // unbounded.
    const std::vector<Case> cases = {
        {ParticleShape::Cone, {0, 0, 0}, -0.5f, 0.5f, std::cos(glm::radians(30.0f))},
        {ParticleShape::Cone, {-90, 0, 0}, std::cos(glm::radians(30.0f)), 1.0f, -0.5f},  // pitched up
        {ParticleShape::Sphere, {0, 0, 0}, -1.0f, 1.0f, -1.0f},
        {ParticleShape::Hemisphere, {0, 0, 0}, 0.0f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        const std::vector<Particle> ps = Burst(scene, 400, [&](ParticleSystem& p) {
            p.GetTransform().SetPosition({1, 2, 3});
            p.GetTransform().SetRotation(glm::quat(glm::radians(c.rotation)));
            p.shape = c.shape;
            p.coneAngle = 30.0f;
            p.startSpeed = 2.0f;
            p.shapeRadius = 0.5f;
        });
        ASSERT_EQ(ps.size(), 400u);
        float lowest = 1.0f, highest = -1.0f;
        for (const Particle& q : ps) {
            // Dividing by the start speed of 2 leaves a unit direction, which the next line
            // confirms before its parts are compared.
            const glm::vec3 dir = q.velocity / 2.0f;
            ASSERT_NEAR(glm::length(dir), 1.0f, 1e-4f);
            lowest = std::min(lowest, dir.y);
            highest = std::max(highest, dir.y);
            EXPECT_GE(dir.z, c.minForward - 1e-4f) << static_cast<int>(c.shape);
            EXPECT_LE(glm::distance(q.position, glm::vec3(1, 2, 3)), 0.5f + 1e-4f);
        }
        EXPECT_GE(lowest, c.minUp - 1e-4f) << static_cast<int>(c.shape);
        EXPECT_LE(highest, c.maxUp + 1e-4f) << static_cast<int>(c.shape);
        // The whole range is used, not a corner of it.
        EXPECT_LT(lowest, c.minUp + 0.2f) << static_cast<int>(c.shape);
        EXPECT_GT(highest, c.maxUp - 0.2f) << static_cast<int>(c.shape);
    }
}

TEST_F(RenderParticleTest, SpreadsDrawBetweenAShareOfTheValueAndTheValue) {
    const std::vector<Particle> ps = Burst(scene, 300, [](ParticleSystem& p) {
        p.startSpeed = 4.0f;
        // A spread is the share of the value that may be taken away: speeds run from 4 * (1 - 0.5)
        // = 2 up to 4, and sizes from 2 * (1 - 0.25) = 1.5 up to 2.
        p.speedSpread = 0.5f;
        p.startSize = 2.0f;
        p.sizeSpread = 0.25f;
        p.startLifetime = 1.0f;
        p.lifetimeSpread = 1.0f;
    });
    float minSpeed = 1e9f, maxSpeed = 0.0f, minSize = 1e9f, minLife = 1e9f;
    for (const Particle& q : ps) {
        const float speed = glm::length(q.velocity);
        minSpeed = std::min(minSpeed, speed);
        maxSpeed = std::max(maxSpeed, speed);
        minSize = std::min(minSize, q.size);
        EXPECT_LE(q.size, 2.0f);
        EXPECT_LE(q.lifetime, 1.0f);
        minLife = std::min(minLife, q.lifetime);
    }
    EXPECT_GE(minSpeed, 2.0f - 1e-4f);
    // Of 300 draws some must come near the lower end; a spread that was ignored would leave the
    // minimum at 4.
    EXPECT_LT(minSpeed, 2.2f);
    EXPECT_LE(maxSpeed, 4.0f + 1e-4f);
    EXPECT_GE(minSize, 1.5f - 1e-4f);
    EXPECT_LT(minLife, 0.1f);  // a full spread reaches down to nothing
}

TEST_F(RenderParticleTest, ColourAndSizeFollowEachParticlesLife) {
    ParticleSystem* p = MakeSystem();
    p->emissionRate = 0.0f;
    p->burstCount = 1;
    p->startSpeed = 0.0f;
    p->startLifetime = 1.0f;
    p->startColor = {1.0f, 0.5f, 1.0f, 1.0f};
    p->startSize = 2.0f;
    // White, then red, then transparent red: at half life, red.
    p->colorOverLife = {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 0}};
    p->sizeOverLife = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.5f);
    p->Play();
    // The first step brings the particle to life; the next one is shortened by the same amount, so
    // that the age is exactly 0.5.
    p->Simulate(1e-4f);
    ASSERT_EQ(p->ParticleCount(), 1);
    // The curve multiplies the start size: 2 * 0.5 = 1 at birth, 2 * 1.0 = 2 at half life and 2 *
    // 1.25 = 2.5 at three quarters.
    EXPECT_NEAR(p->Particles()[0].size, 1.0f, 1e-3f) << "born at the curve's start";
    EXPECT_NEAR(p->Particles()[0].color.g, 0.5f, 1e-3f);
    p->Simulate(0.5f - 1e-4f);
    const Particle& half = p->Particles()[0];
    EXPECT_NEAR(half.color.r, 1.0f, 1e-3f);
    EXPECT_NEAR(half.color.g, 0.0f, 1e-3f);
    EXPECT_NEAR(half.color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(half.size, 2.0f, 1e-3f);
    p->Simulate(0.25f);
    // The three keys are spread evenly at 0, 0.5 and 1, so 0.75 is half way between red and
    // transparent red and alpha is 0.5.
    EXPECT_NEAR(p->Particles()[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p->Particles()[0].color.b, 0.0f, 1e-3f) << "the key times the start colour";
    EXPECT_NEAR(p->Particles()[0].size, 2.5f, 1e-3f);
}

TEST_F(RenderParticleTest, ACurvedSizeIsFollowedCloselyAndANewCurveIsTakenAtTheNextPlay) {
    ParticleSystem* p = MakeSystem();
    p->emissionRate = 0.0f;
    p->burstCount = 1;
    // With a short duration and no looping there is one burst, so a single particle is followed
    // through its life.
    p->looping = false;
    p->duration = 0.1f;
    p->startSpeed = 0.0f;
    p->startLifetime = 1.0f;
    // A pop: grows fast, then shrinks away (eased keys, so the curve bends).
    const AnimationCurve pop({{0.0f, 0.3f, 0.0f, 0.0f}, {0.15f, 1.2f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    p->sizeOverLife = pop;
    p->Play();
    p->Simulate(1e-4f);
    // The lifetime is 1 s, so age and share of life are the same number and can go straight into
    // the curve. The last check is at about 0.91 and the loop ends at 0.98, before the particle
    // dies.
    for (float life = 0.0f; life < 0.95f; life += 0.07f) {
        ASSERT_EQ(p->ParticleCount(), 1);
        EXPECT_NEAR(p->Particles()[0].size, pop.Evaluate(p->Particles()[0].age), 2e-3f) << "at life " << life;
        p->Simulate(0.07f);
    }

    // A pooled copy plays again after its curve was edited: the new curve holds.
    p->Clear();
    p->Stop();
    p->sizeOverLife = AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 2.0f);
    p->Play();
    p->Simulate(1e-4f);
    p->Simulate(0.5f);
    ASSERT_EQ(p->ParticleCount(), 1);
    EXPECT_NEAR(p->Particles()[0].size, 2.0f, 1e-5f);
}

TEST_F(RenderParticleTest, DragSlowsTheSameWhateverTheFrameRate) {
    auto speedAfterOneSecond = [&](int frames) {
        ParticleSystem* p = MakeSystem();
        p->emissionRate = 0.0f;
        p->burstCount = 1;
        p->drag = 2.0f;
        p->startLifetime = 5.0f;
        p->Play();
        // Releases the particle with next to no drag applied, so the full second is measured from
        // a speed of 4.
        p->Simulate(1e-6f);
        for (int i = 0; i < frames; ++i) p->Simulate(1.0f / frames);
        const float speed = glm::length(p->Particles().at(0).velocity);
        scene.DestroyImmediate(&p->Owner());
        return speed;
    };
    // Drag is exponential decay: 4 * e^-2 = 0.541. Taking off a fixed share per step would give 4
    // * 0.6^5 = 0.311 with five steps, far outside the tolerance, and a different result at each
    // frame rate.
    const float expected = 4.0f * std::exp(-2.0f);
    EXPECT_NEAR(speedAfterOneSecond(60), expected, 1e-3f);
    EXPECT_NEAR(speedAfterOneSecond(5), expected, 1e-3f);
}

TEST_F(RenderParticleTest, LocalSpaceParticlesRideWithTheEmitterWorldOnesStayBehind) {
    auto offsetAfterMove = [&](bool local) {
        ParticleSystem* p = MakeSystem();
        p->emissionRate = 0.0f;
        p->burstCount = 1;
        // With no speed of its own, a particle can change position only through the emitter.
        p->startSpeed = 0.0f;
        p->localSpace = local;
        p->Play();
        scene.Tick(kFrame);
        p->GetTransform().SetPosition({0, 0, 2});
        scene.Tick(kFrame);
        // Positions are read in world space in both modes: a local particle has followed the
        // emitter to 2, a world one is still at 0.
        const float z = p->Particles().at(0).position.z;
        // Back from a pool somewhere else: the next burst starts where it is.
        p->Owner().SetActive(false);
        p->GetTransform().SetPosition({0, 0, 10});
        p->Owner().SetActive(true);
        p->Play();
        scene.Tick(kFrame);
        // Holds for both modes: the burst must start at 10, with nothing left over from the place
        // the emitter had before it was deactivated.
        EXPECT_NEAR(p->Particles().at(0).position.z, 10.0f, 1e-4f) << local;
        scene.DestroyImmediate(&p->Owner());
        return z;
    };
    EXPECT_NEAR(offsetAfterMove(true), 2.0f, 1e-4f);
    EXPECT_NEAR(offsetAfterMove(false), 0.0f, 1e-4f);
}

TEST_F(RenderParticleTest, SpinTurnsEachParticleAtItsOwnRate) {
    ParticleSystem* p = MakeSystem();
    p->emissionRate = 0.0f;
    p->burstCount = 50;
    p->spin = 90.0f;
    p->Play();
    p->Simulate(1e-6f);
    const std::vector<Particle> born = p->Particles();
    p->Simulate(1.0f);
    bool varied = false;
    for (std::size_t i = 0; i < born.size(); ++i) {
        EXPECT_LE(std::fabs(born[i].spin), 90.0f);
        // One second passes, so the change in rotation equals the spin in degrees per second.
        // Particles are matched by index, which works because none dies within its 2 s life and
        // the order is kept.
        EXPECT_NEAR(p->Particles()[i].rotation - born[i].rotation, born[i].spin, 1e-3f);
        varied = varied || std::fabs(born[i].spin - born[0].spin) > 1.0f;
    }
    // Guards against one rate being given to the whole burst, which the bounds above would let
    // through.
    EXPECT_TRUE(varied);
}

}  // namespace
