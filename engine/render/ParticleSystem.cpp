/*
 * Runs particle emitters on the CPU. Once a frame OnUpdate passes the frame time to Simulate,
 * which ages and moves the live particles first and emits new ones after, so a newborn stays at
 * age 0 until the next step. Colour and size are worked out late: Simulate marks them stale and
 * Particles() refreshes them for the reader. Play samples the size curve into a table that Emit
 * and UpdateLooks then share. The run-time values sit in state_, apart from the designer fields.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace engine {

// Lists the designer fields by their data names. state_ is left out, so run-time values are not
// among the visited fields.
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
    Field(v, "shape", shape);
    Field(v, "shapeRadius", shapeRadius);
    Field(v, "speedSpread", speedSpread);
    Field(v, "sizeSpread", sizeSpread);
    Field(v, "lifetimeSpread", lifetimeSpread);
    Field(v, "drag", drag);
    Field(v, "spin", spin);
    Field(v, "colorOverLife", colorOverLife);
    Field(v, "sizeOverLife", sizeOverLife);
    Field(v, "localSpace", localSpace);
    Field(v, "spot", spot);
    Field(v, "material", material);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
    // Without an owner there is no tree to search, so the call runs on this system alone.
    if (!withChildren || !HasOwner()) {
        call(*this);
        return;
    }
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(Search{true, true})) call(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        State& s = *p.state_;
        // A second Play while playing must not restart the cycle or repeat the burst. After a Stop
        // it starts a new cycle, and particles still alive stay.
        if (s.playing) return;
        // Must come before any emission: Emit takes the birth scale from this table.
        p.TakeSizeTable();
        s.playing = true;
        s.time = 0.0f;
        s.pending = 0.0f;
        s.burstDone = false;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.state_->playing = false; });
}

// Leaves the playing flag alone, so a playing system goes on emitting after a Clear.
void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.state_->particles.clear();
        p.state_->placed = false;  // a pooled copy may next play somewhere else
    });
}

void ParticleSystem::OnEnable() {
    // False keeps a child whose own playOnAwake is off from being started by its parent.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back fresh.
    Stop(false);
    Clear(false);
}

void ParticleSystem::OnUpdate() { Simulate(engine::Time::DeltaTime()); }

namespace {
// The colour keys spread evenly over a life of 0..1.
inline glm::vec4 Gradient(const glm::vec4* keys, std::size_t n, float life) {
    if (n == 1) return keys[0];
    const float at = life * static_cast<float>(n - 1);
    // Three keys at life 0.75 give at = 1.5, so i = 1, halfway between keys 1 and 2. At life 1, at
    // = 2 is held to i = 1 with weight 1, which yields the last key without reading past it.
    const std::size_t i = std::min(static_cast<std::size_t>(at), n - 2);
    return glm::mix(keys[i], keys[i + 1], at - static_cast<float>(i));
}
// Ages and moves every particle of a system by one frame; the dead are
// dropped as it goes and the living keep their order. Returns how many live on.
template <bool Spins>
std::size_t Advance(std::vector<Particle>& particles, float dt, float slow, const glm::vec3& gravity,
                    const glm::vec3& carried) {
    Particle* all = particles.data();
    const std::size_t count = particles.size();
    std::size_t kept = 0;
    for (std::size_t r = 0; r < count; ++r) {
        Particle& p = all[r];
        p.age += dt;
        // Skipping ++kept leaves the dead particle's slot to be overwritten by the next living
        // one.
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * slow + gravity;
        // carried is already a whole frame's shift, so it is not scaled by dt. The velocity was
        // updated first, so this frame's gravity counts in the move.
        p.position += p.velocity * dt + carried;
        if constexpr (Spins) p.rotation += p.spin * dt;
        // With A, B, C and B dead, C is copied to slot 1 and 2 is returned. The leftover tail is
        // for the caller to cut off.
        if (kept != r) all[kept] = p;
        ++kept;
    }
    return kept;
}

// Colour and size at each particle's age. One copy per set of features, so
// that one that is off costs nothing per particle.
template <bool Tint, bool Sizes>
void Looks(std::vector<Particle>& particles, const glm::vec4* colorKeys, std::size_t colorCount, const float* sizes) {
    const float colorSpan = static_cast<float>(colorCount) - 1.0f;
    constexpr int kSteps = ParticleSystem::kSizeTableSteps;
    for (Particle& p : particles) {
        // A lifetime of 0 at age 0 would divide 0 by 0; it counts as life 1 until the next Advance
        // drops the particle.
        const float life = p.age < p.lifetime ? p.age / p.lifetime : 1.0f;  // one born with no life
        if constexpr (Tint) {
            const float at = life * colorSpan;
            const std::size_t i = std::min(static_cast<std::size_t>(at), colorCount - 2);
            // Starts from the birth colour, not the current one, so the tint does not build up
            // over repeated refreshes.
            p.color = p.birthColor * glm::mix(colorKeys[i], colorKeys[i + 1], at - static_cast<float>(i));
        }
        if constexpr (Sizes) {
            const float at = life * static_cast<float>(kSteps);
            // With 128 steps, life 0.3 gives at = 38.4: 0.4 of the way from sample 38 to 39. Life
            // 1 is held to step 127 and ends on sample 128.
            const int i = std::min(static_cast<int>(at), kSteps - 1);
            p.size = p.birthSize * (sizes[i] + (sizes[i + 1] - sizes[i]) * (at - static_cast<float>(i)));
        }
    }
}

}  // namespace

void ParticleSystem::Simulate(float dt) {
    // A frame of no length changes nothing, not even the looks.
    if (dt <= 0.0f) return;
    State& s = *state_;
    if (!s.playing && s.particles.empty()) {
        // Skipped frames do not update lastOrigin, so it must not be used for the next shift.
        s.placed = false;
        return;
    }
    glm::vec3 carried(0.0f);
    if (localSpace) {
        const glm::vec3 origin = GetTransform().Position();
        // Particles stay in world space and are shifted by the emitter's move since the last
        // frame. Its turning and scaling do not carry them along.
        if (s.placed) carried = origin - s.lastOrigin;
        s.lastOrigin = origin;
        s.placed = true;
    }
    // This is the frame's change of velocity: a modifier of 1 and a dt of 0.02 give about -0.196
    // on y.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier * dt, 0.0f);
    // Exact for any frame length: v(t) = v0 * exp(-drag t).
    const float slow = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    // Setting spin to 0 at run time also halts the turning of particles already alive.
    const std::size_t kept = spin != 0.0f ? Advance<true>(s.particles, dt, slow, gravity, carried)
                                          : Advance<false>(s.particles, dt, slow, gravity, carried);
    s.particles.resize(kept);
    s.looksStale = true;

    if (!s.playing) return;
    // A duration of 0 would make every step below 0 long and the loop would not end.
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    // A long frame may cross the end of a cycle: emit each cycle's share.
    while (left > 0.0f && s.playing) {
        if (s.time >= cycle) {  // also when the duration was shortened mid-cycle
            // What is left of the frame is dropped, since a non-looping system emits for one
            // cycle.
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
        // With a cycle of 1, time at 0.9 and dt 0.3, the first pass covers 0.1; the second starts
        // a new cycle, fires its burst and covers 0.2.
        const float step = std::min(left, cycle - s.time);
        s.pending += emissionRate * step;
        // At 10 per second and 0.016 s frames, 0.16 is owed per frame. The seventh reaches 1.12,
        // emits one and carries 0.12 on. Particles refused by the cap are not owed again.
        const int whole = static_cast<int>(std::floor(s.pending));
        s.pending -= static_cast<float>(whole);
        Emit(whole);
        s.time += step;
        left -= step;
    }
    // Ends the system in the frame that completes the cycle, so IsPlaying() does not lag by one.
    if (s.playing && !looping && s.time >= cycle) s.playing = false;
}

// Returns a unit vector in the emitter's own axes; Emit turns it into world space.
glm::vec3 ParticleSystem::Direction(Random& random) const {
    if (shape == ParticleShape::Cone) {
        // The angle itself is drawn evenly, so directions crowd towards the axis.
        const float tilt = random.NextFloat(0.0f, coneAngle) * MathUtil::kDeg2Rad;
        const float turn = random.NextFloat(0.0f, 360.0f) * MathUtil::kDeg2Rad;
        return {std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    }
    // Uniform on the sphere: a uniform height and a uniform turn about it.
    const float y = shape == ParticleShape::Hemisphere ? random.NextFloat(0.0f, 1.0f) : random.NextFloat(-1.0f, 1.0f);
    const float turn = random.NextFloat(0.0f, 360.0f) * MathUtil::kDeg2Rad;
    // The radius of the unit sphere at height y: 0.6 gives 0.8. The max keeps rounding from
    // putting a negative under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(turn), y, r * std::sin(turn)};
}

float ParticleSystem::Spread(Random& random, float value, float spread) const {
    // No random number is drawn here, so turning a spread on shifts the later draws of the shared
    // sequence.
    if (spread <= 0.0f) return value;
    // Value 4 with spread 0.25 lands between 3 and 4. Capping the spread at 1 keeps the result
    // from changing sign.
    return value * (1.0f - std::min(spread, 1.0f) * random.NextFloat(0.0f, 1.0f));
}

// Needs at least one key; Emit checks that before it calls.
glm::vec4 ParticleSystem::ColorAt(float life) const {
    return Gradient(colorOverLife.data(), colorOverLife.size(), std::clamp(life, 0.0f, 1.0f));
}

// Returns the live vector itself, so its contents change with the next Simulate or Clear. Repeated
// reads between steps refresh the looks once.
const std::vector<Particle>& ParticleSystem::Particles() const {
    if (state_->looksStale) UpdateLooks();
    return state_->particles;
}

void ParticleSystem::UpdateLooks() const {
    State& s = *state_;
    s.looksStale = false;
    // One colour key tints each particle at birth, for good.
    const std::size_t colorCount = colorOverLife.size();
    // Looks needs two keys to mix between. A null pointer here or for the sizes turns that feature
    // off, and the values set at birth stand.
    const glm::vec4* colorKeys = colorCount > 1 ? colorOverLife.data() : nullptr;
    const float* sizes = s.sizes.values.empty() ? nullptr : s.sizes.values.data();
    if (colorKeys && sizes)
        Looks<true, true>(s.particles, colorKeys, colorCount, sizes);
    else if (colorKeys)
        Looks<true, false>(s.particles, colorKeys, colorCount, sizes);
    else if (sizes)
        Looks<false, true>(s.particles, colorKeys, colorCount, sizes);
}

void ParticleSystem::TakeSizeTable() {
    SizeTable& table = state_->sizes;
    const std::span<const Keyframe> keys = sizeOverLife.Keys();
    if (std::equal(keys.begin(), keys.end(), table.keys.begin(), table.keys.end())) return;  // a pooled copy playing again
    table.keys.assign(keys.begin(), keys.end());
    // Emptied before the check for keys, so a curve that lost its keys also loses its old samples.
    table.values.clear();
    if (keys.empty()) return;
    // Steps need one more sample than their number, so both life 0 and life 1 are stored.
    table.values.resize(kSizeTableSteps + 1);
    for (int i = 0; i <= kSizeTableSteps; ++i)
        table.values[i] = sizeOverLife.Evaluate(static_cast<float>(i) / kSizeTableSteps);
}

void ParticleSystem::Emit(int count) {
    State& s = *state_;
    // With a cap of 1000 and 995 alive, a request for 20 gives 5. A full system, or a cap lowered
    // below the live count, gives 0 or less and emits nothing.
    count = std::min(count, maxParticles - static_cast<int>(s.particles.size()));
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    Random& random = Random::Shared();
    const glm::vec4 birthTint = colorOverLife.empty() ? glm::vec4(1.0f) : ColorAt(0.0f);
    const float birthScale = s.sizes.values.empty() ? 1.0f : s.sizes.values.front();
    for (int i = 0; i < count; ++i) {
        const glm::vec3 local = Direction(random);
        Particle p;
        p.position = origin;
        // The emitter's scale stretches this offset but not the speed. The distance is drawn
        // evenly along the direction of flight, so births crowd towards the centre.
        if (shapeRadius > 0.0f) p.position += rotation * (local * scale * (shapeRadius * random.NextFloat(0.0f, 1.0f)));
        p.velocity = rotation * local * Spread(random, startSpeed, speedSpread);
        p.birthColor = startColor;
        p.birthSize = Spread(random, startSize, sizeSpread);
        // Set here because a lone colour key, or an empty size table, gets no later pass.
        p.color = p.birthColor * birthTint;
        p.size = p.birthSize * birthScale;
        p.lifetime = Spread(random, startLifetime, lifetimeSpread);
        if (spin != 0.0f) {
            p.rotation = random.NextFloat(0.0f, 360.0f);
            p.spin = random.NextFloat(-spin, spin);
        }
        s.particles.push_back(p);
    }
}

}  // namespace engine
