#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "toolkit/audio/SFXInstance.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace toolkit {


// A one-shot sound effect, embedded as a record in the components that play
// sounds. There is no audio device yet: a play is counted (and remembered by
// clip name) so callers and tests can see it happened, and no player object
// is made, which callers already accept as "nothing to play".
struct SFX {
    engine::Ref<SFXInstance> customPrefab;  // player template; a default one when missing
    std::string clip;                       // the clip's name
    std::string group;                      // mixer output group

    void Visit(engine::FieldVisitor& v);

    // Plays under `parent`; returns the playing instance, or null when there
    // is nothing to play (no clip and no template) or no device to play on.
    SFXInstance* Play(engine::Transform* parent);
    bool HasSomethingToPlay() const { return customPrefab.IsSet() || !clip.empty(); }

    // Plays asked of this record (also when there was nothing to play).
    int PlayCount() const { return playCount_; }
    engine::Transform* LastParent() const;

    // Every play in the process, for checks that cannot reach the record.
    static std::int64_t TotalPlays();
    static const std::string& LastClipPlayed();

private:
    int playCount_ = 0;
    engine::Ref<engine::Transform> lastParent_;
};

}  // namespace toolkit
