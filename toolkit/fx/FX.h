#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"
#include "toolkit/pool/PooledObjectListener.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace toolkit {

// A visual effect: an animation trigger "Play", particles, a sound and a
// camera animation (a shake, through the main camera's FXCamAnimator). Effect
// templates are played as pooled copies (PlayInstance) that a DelayedDestroy
// or the caller gives back; effects that live on an object (a character's
// aura) are played in place (Play, PlayParticles).
class FX : public engine::Component, public PooledObjectListener {
public:
    FX() = default;
    // Designer fields only: a copy has not played yet.
    FX(const FX& other);

    void Visit(engine::FieldVisitor& v) override;
    // An effect shows particles: one at least in particles or particlesArray.
    void CheckTemplate(engine::AssetProblems& problems) const override;

    // A pooled copy comes back quiet: no particles, no sound of its last play.
    void OnRelease() override;
    void OnReset() override {}

    // Called on a template: a pooled copy under otherParent (or spawnerObj),
    // placed at spawnerObj, played. Null spawner: defaultSpawningCont.
    FX* PlayInstance(engine::Transform* spawnerObj, engine::Transform* otherParent = nullptr);
    // Nothing when fx is null.
    static FX* TryPlayInstance(FX* fx, engine::Transform* spawnerObj, engine::Transform* otherParent = nullptr);
    FX* PlayNow() { return PlayInstance(nullptr, nullptr); }

    // Plays this object in place: trigger, particles, sound.
    void Play();
    void PlayParticles();
    void StopParticles();

    bool ParticlesPlaying() const { return particlesPlaying_; }
    int PlayCount() const { return playCount_; }
    SFXInstance* SfxInstance() const { return sfxInstance_.Get(); }

    // Designer fields.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleSystem> particles;
    std::vector<engine::Ref<engine::ParticleSystem>> particlesArray;
    SFX soundFx;
    std::string cameraTrigger;
    engine::Ref<engine::Transform> defaultSpawningCont;

private:
    bool particlesPlaying_ = false;
    int playCount_ = 0;
    engine::Ref<SFXInstance> sfxInstance_;
};

}  // namespace toolkit
