/*
 * Turns an SFX record into a playing object in a scene. Play gets a player from Instanciate, which
 * copies the custom prefab or falls back to a bare default, then applies the record's clip and
 * group, names the object and starts its source. A null from any of these stages ends the play and
 * is returned to the caller.
 */
#include "toolkit/audio/SFX.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"

namespace toolkit {

namespace {
// A live parent decides the scene; with no parent, or one whose scene is not live, the active
// scene is used. That may be null, so callers test the result.
engine::Scene* SceneFor(engine::Transform* parent) {
    if (parent && parent->GetScene().IsLive()) return &parent->GetScene();
    return engine::Scene::Active();
}
}  // namespace

void SFX::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "customPrefab", customPrefab);
    engine::Field(v, "clip", clip);
    engine::Field(v, "group", group);
}

SFXInstance* SFX::CreateDefaultInstance(engine::Transform* parent) {
    engine::Scene* scene = SceneFor(parent);
    if (!scene) return nullptr;
    engine::SceneObject* o = scene->CreateObject("SFX", parent);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->spatialBlend = 0.0f;
    source->playOnAwake = true;
    auto* instance = o->AddComponent<SFXInstance>();
    instance->autoDestroyOnEnd = true;
    instance->audioSource = source;
    return instance;
}

SFXInstance* SFX::Instanciate(engine::Transform* parent) {
    SFXInstance* instance = nullptr;
    if (SFXInstance* prefab = customPrefab.Get()) {
        engine::Scene* scene = SceneFor(parent);
        if (!scene) return nullptr;
        instance = scene->Instantiate(*prefab, parent);
    } else {
        instance = CreateDefaultInstance(parent);
    }
    if (!instance) return nullptr;
    // A template may carry an offset of its own, which would shift the sound away from the parent.
    instance->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return instance;
}

SFXInstance* SFX::Play(engine::Transform* parent) {
    ++playCount_;
    if (!HasSomethingToPlay()) return nullptr;
    // A template that died since it was set has nothing left to copy.
    if (!clip && !customPrefab) return nullptr;
    SFXInstance* instance = Instanciate(parent);
    if (!instance) return nullptr;
    engine::AudioSource* source = instance->audioSource.Get();
    // Covers a template whose audioSource reference was never set or has died.
    if (!source) source = instance->Owner().GetComponent<engine::AudioSource>();
    if (source) {
        // Only what the record sets is overridden, so a template keeps its own clip and group when
        // these are null.
        if (clip) source->clip = clip;
        if (group) source->outputAudioMixerGroup = group;
    }
    const bool hasClip = source && source->clip;
    instance->Owner().SetName(hasClip ? "SFX_" + source->clip->Name() : std::string("SFX_noclip"));
    // The clip is assigned after the player was created, so the start is explicit instead of being
    // left to playOnAwake.
    if (source) source->Play();
    return instance;
}

}  // namespace toolkit
