/*
 * Plays the parts of an effect together, in place or on a pooled copy. PlayInstance runs on a
 * template: it takes a copy from PoolsManager, activates it, calls Play on it and places it at the
 * spawner. OnRelease then quiets that copy when it goes back, so its next play starts without
 * leftovers.
 */
#include "toolkit/fx/FX.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/pool/PoolsManager.h"

namespace toolkit {

FX::FX(const FX& other)
    : engine::Component(other),
      animator(other.animator),
      particles(other.particles),
      particlesArray(other.particlesArray),
      soundFx(other.soundFx),
      cameraTrigger(other.cameraTrigger),
      defaultSpawningCont(other.defaultSpawningCont) {}

void FX::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "animator", animator);
    engine::Field(v, "particles", particles);
    engine::Field(v, "particlesArray", particlesArray);
    engine::Field(v, "soundFx", soundFx);
    engine::Field(v, "cameraTrigger", cameraTrigger);
    engine::Field(v, "defaultSpawningCont", defaultSpawningCont);
}

void FX::CheckTemplate(engine::AssetProblems& problems) const {
    // One live reference in either field is enough; empty entries in the array are tolerated.
    if (particles) return;
    for (const auto& p : particlesArray)
        if (p) return;
    problems.Fail("particles", "expected a particle system (in particles or particlesArray): an effect must show something");
}

void FX::OnRelease() {
    StopParticles();
    // Cleared after the stop, so that particles already emitted do not show up in the copy's next
    // play.
    if (particles) particles->Clear();
    for (auto& p : particlesArray)
        if (p) p->Clear();
    // Only the reference is dropped. A player with autoDestroyOnEnd destroys itself when it is
    // disabled.
    sfxInstance_ = nullptr;
}

FX* FX::PlayInstance(engine::Transform* spawnerObj, engine::Transform* otherParent) {
    if (!spawnerObj) spawnerObj = defaultSpawningCont.Get();
    engine::Transform* parent = otherParent ? otherParent : spawnerObj;
    FX* copy = PoolsManager::InstantiatePrefab(*this, parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), false);
    if (!copy) return nullptr;
    copy->Owner().SetActive(true);
    copy->Play();
    // The copy was created with a zero local pose, which matches the spawner only when the spawner
    // is its parent. Under another parent it has to be moved in world space.
    if (otherParent && spawnerObj)
        copy->GetTransform().SetPositionAndRotation(spawnerObj->Position(), spawnerObj->Rotation());
    ++playCount_;  // counted on the template too, so callers holding it can tell
    return copy;
}

FX* FX::TryPlayInstance(FX* fx, engine::Transform* spawnerObj, engine::Transform* otherParent) {
    return fx ? fx->PlayInstance(spawnerObj, otherParent) : nullptr;
}

void FX::Play() {
    ++playCount_;
    if (animator) animator->SetTrigger("Play");
    PlayParticles();
    // Tested first because SFX::Play counts every request, even one with nothing to play.
    if (soundFx.HasSomethingToPlay()) sfxInstance_ = soundFx.Play(&GetTransform());
    // Needs a trigger name, a main camera and an FXCamAnimator on that camera's object; if one is
    // missing, only the camera animation is skipped.
    if (!cameraTrigger.empty())
        if (engine::Camera* camera = engine::Camera::Main())
            if (auto* camFx = camera->Owner().GetComponent<FXCamAnimator>()) camFx->Trigger(cameraTrigger);
}

void FX::PlayParticles() {
    // Records the request, not the state of the systems: it stays true after a finite burst has
    // died out, until StopParticles.
    particlesPlaying_ = true;
    if (particles) particles->Play();
    for (auto& p : particlesArray)
        if (p) p->Play();
}

void FX::StopParticles() {
    particlesPlaying_ = false;
    if (particles) particles->Stop();
    for (auto& p : particlesArray)
        if (p) p->Stop();
}

}  // namespace toolkit
