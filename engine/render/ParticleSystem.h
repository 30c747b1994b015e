#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/ResetOnCopy.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float age = 0.0f;       // seconds since birth
    float lifetime = 1.0f;  // dies when age reaches it
};

// An emitter simulated on the CPU in game time; the renderer only draws
// Particles(). Particles leave from the object's position in a cone around
// its forward (+Z) and keep their world positions when the emitter moves.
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

    const std::vector<Particle>& Particles() const { return state_->particles; }
    int ParticleCount() const { return static_cast<int>(state_->particles.size()); }

    // Advances by dt seconds: ages and moves live particles, then emits.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct State {
        std::vector<Particle> particles;
        bool playing = false;
        float time = 0.0f;
        float pending = 0.0f;  // fractional particles owed by the rate
        bool burstDone = false;
    };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& call);
    void Emit(int count);

    ResetOnCopy<State> state_;
};

}  // namespace engine
