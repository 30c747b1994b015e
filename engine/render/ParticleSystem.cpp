#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace engine {

void ParticleSystem::Visit(FieldVisitor& v) {
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "looping", looping);
    Field(v, "duration", duration);
    Field(v, "startColor", startColor);
    Field(v, "startSize", startSize);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startLifetime", startLifetime);
    Field(v, "emissionRate", emissionRate);
    Field(v, "burstCount", burstCount);
    Field(v, "maxParticles", maxParticles);
    Field(v, "coneAngle", coneAngle);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "material", material);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
    if (!withChildren || !HasOwner()) {
        call(*this);
        return;
    }
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(Search{true, true})) call(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        State& s = *p.state_;
        if (s.playing) return;
        s.playing = true;
        s.time = 0.0f;
        s.pending = 0.0f;
        s.burstDone = false;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.state_->playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.state_->particles.clear(); });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back fresh.
    Stop(false);
    Clear(false);
}

void ParticleSystem::OnUpdate() { Simulate(engine::Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    State& s = *state_;
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : s.particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!s.playing) return;
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    // A long frame may cross the end of a cycle: emit each cycle's share.
    while (left > 0.0f && s.playing) {
        if (s.time >= cycle) {  // also when the duration was shortened mid-cycle
            if (!looping) {
                s.playing = false;
                break;
            }
            s.time = 0.0f;
            s.burstDone = false;
        }
        if (!s.burstDone) {
            s.burstDone = true;
            Emit(burstCount);
        }
        const float step = std::min(left, cycle - s.time);
        s.pending += emissionRate * step;
        const int whole = static_cast<int>(std::floor(s.pending));
        s.pending -= static_cast<float>(whole);
        Emit(whole);
        s.time += step;
        left -= step;
    }
    if (s.playing && !looping && s.time >= cycle) s.playing = false;
}

void ParticleSystem::Emit(int count) {
    State& s = *state_;
    count = std::min(count, maxParticles - static_cast<int>(s.particles.size()));
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::quat rotation = t.Rotation();
    Random& random = Random::Shared();
    for (int i = 0; i < count; ++i) {
        const float tilt = random.NextFloat(0.0f, coneAngle) * MathUtil::kDeg2Rad;
        const float turn = random.NextFloat(0.0f, 360.0f) * MathUtil::kDeg2Rad;
        const glm::vec3 local(std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt));
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.lifetime = startLifetime;
        s.particles.push_back(p);
    }
}

}  // namespace engine
