#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {

class Random;

// Where particles leave from and which way they go.
enum class ParticleShape {
    Cone,        // around forward (+Z), within coneAngle
    Sphere,      // every way
    Hemisphere,  // every way above the emitter's up (+Y)
};
template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* names[] = {"Cone", "Sphere", "Hemisphere"};
    static constexpr EnumInfo Info() { return {names, 3}; }
};

// How an untextured particle is drawn.
enum class ParticleSpot {
    Soft,    // a round spot fading out to its edge
    Disc,    // a round spot with a crisp edge (coins, dots)
    Star,    // a five-pointed star
    Square,  // a paper strip (confetti), turned by its rotation
};
template <>
struct EnumNames<ParticleSpot> {
    static constexpr const char* names[] = {"Soft", "Disc", "Star", "Square"};
    static constexpr EnumInfo Info() { return {names, 4}; }
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  // this frame's: birth colour times the colour over life
    float size = 1.0f;      // this frame's: birth size times the size over life
    float age = 0.0f;       // seconds since birth
    float lifetime = 1.0f;  // dies when age reaches it
    float rotation = 0.0f;  // degrees about the view axis
    float spin = 0.0f;      // degrees per second
    glm::vec4 birthColor{1.0f};
    float birthSize = 1.0f;
};

// An emitter simulated on the CPU in game time; the renderer only draws
// Particles(). Particles leave from the object's position (within
// shapeRadius of it) in a cone around its forward (+Z), or every way, and
// keep their world positions when the emitter moves unless localSpace is set.
// Random draws come from Random::Shared(), so a seeded session repeats.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;  // plays each time the object becomes active
    bool looping = true;
    float duration = 5.0f;    // seconds of one emission cycle
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when each cycle starts
    int maxParticles = 1000;
    float coneAngle = 25.0f;     // degrees from forward
    float gravityModifier = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.0f;    // particles are born this far from the emitter at most
    // Each particle draws its start speed, size and lifetime between
    // (1 - spread) times the value and the value itself.
    float speedSpread = 0.0f;
    float sizeSpread = 0.0f;
    float lifetimeSpread = 0.0f;
    float drag = 0.0f;           // share of the speed lost per second (air, for a pop that slows)
    float spin = 0.0f;           // degrees per second at most, either way
    // Multiplies the start colour over each particle's life: keys spread
    // evenly from birth to death. Empty: no change.
    std::vector<glm::vec4> colorOverLife;
    // Multiplies the start size over each particle's life (time 0 at birth,
    // 1 at death). No keys: no change. Read when the system starts playing
    // (sampled into kSizeTableSteps even steps), not for every particle.
    AnimationCurve sizeOverLife;
    static constexpr int kSizeTableSteps = 128;
    bool localSpace = false;     // live particles follow the emitter's moves (an aura on a runner)
    ParticleSpot spot = ParticleSpot::Soft;
    std::shared_ptr<Material> material;

    void Visit(FieldVisitor& v) override;

    // Starts emitting (no change when already playing). With children, also
    // every particle system below this object.
    void Play() { Play(true); }
    void Play(bool withChildren);
    // Stops emitting; live particles run out their lives.
    void Stop() { Stop(true); }
    void Stop(bool withChildren);
    // Removes every live particle.
    void Clear() { Clear(true); }
    void Clear(bool withChildren);

    // Emitting (a non-looping system stops after its duration).
    bool IsPlaying() const { return state_->playing; }
    // Emitting or still showing particles.
    bool IsAlive() const { return state_->playing || !state_->particles.empty(); }
    float CycleTime() const { return state_->time; }  // seconds into the current cycle

    // The live particles, their colour and size brought to their age first:
    // looks are made for whoever reads them (the renderer), not every frame.
    const std::vector<Particle>& Particles() const;
    int ParticleCount() const { return static_cast<int>(state_->particles.size()); }

    // Advances by dt seconds: ages and moves live particles, then emits.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // sizeOverLife as sampled, with the keys it was sampled from.
    struct SizeTable {
        std::vector<Keyframe> keys;
        std::vector<float> values;  // kSizeTableSteps + 1 samples from life 0 to 1
    };
    struct State {
        std::vector<Particle> particles;
        SizeTable sizes;  // no values: no size over life
        bool playing = false;
        float time = 0.0f;
        float pending = 0.0f;  // fractional particles owed by the rate
        bool burstDone = false;
        bool placed = false;   // lastOrigin holds where the emitter was last frame
        bool looksStale = false;  // colours and sizes lag the particles' ages
        glm::vec3 lastOrigin{0.0f};
    };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& call);
    void Emit(int count);
    void TakeSizeTable();
    void UpdateLooks() const;
    glm::vec3 Direction(Random& random) const;
    float Spread(Random& random, float value, float spread) const;
    glm::vec4 ColorAt(float life) const;

    // Mutable for the looks, brought up to date when read.
    mutable ResetOnCopy<State> state_;
};

}  // namespace engine
