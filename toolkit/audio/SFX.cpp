#include "toolkit/audio/SFX.h"

#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "toolkit/audio/SFXInstance.h"

namespace toolkit {

engine::Transform* SFX::LastParent() const { return lastParent_.Get(); }

namespace {
std::int64_t totalPlays = 0;
std::string lastClipPlayed;
}  // namespace

void SFX::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "customPrefab", customPrefab);
    engine::Field(v, "clip", clip);
    engine::Field(v, "group", group);
}

SFXInstance* SFX::Play(engine::Transform* parent) {
    ++playCount_;
    lastParent_ = parent;
    if (!HasSomethingToPlay()) return nullptr;
    ++totalPlays;
    lastClipPlayed = clip;
    // No audio device yet: nothing to hear, so no player object either.
    return nullptr;
}

std::int64_t SFX::TotalPlays() { return totalPlays; }

const std::string& SFX::LastClipPlayed() { return lastClipPlayed; }

}  // namespace toolkit
