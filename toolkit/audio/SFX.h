#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "toolkit/audio/SFXInstance.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class FieldVisitor;
class Transform;
}  // namespace engine

namespace toolkit {

// A one-shot sound effect, embedded as a record in the components that play
// sounds. Each play makes a short-lived player object (an SFXInstance) that
// goes away when its sound ends.
struct SFX {
    engine::Ref<SFXInstance> customPrefab;                 // player template; a default one when missing
    std::shared_ptr<engine::AudioClip> clip;               // what to play
    std::shared_ptr<engine::AudioMixerGroup> group;        // output group of the mixer

    void Visit(engine::FieldVisitor& v);

    // Plays under `parent` (at its origin). Null when there is nothing to play
    // (no clip and no template) or no scene to play in.
    SFXInstance* Play(engine::Transform* parent);
    // The player object, under `parent`, not started yet.
    SFXInstance* Instanciate(engine::Transform* parent);
    // A bare player: a 2D source that plays when created, and an SFXInstance
    // that destroys its object when the sound ends.
    static SFXInstance* CreateDefaultInstance(engine::Transform* parent);

    bool HasSomethingToPlay() const { return customPrefab.IsSet() || clip != nullptr; }

    // Plays asked of this record (also when there was nothing to play).
    int PlayCount() const { return playCount_; }

private:
    int playCount_ = 0;
};

}  // namespace toolkit
