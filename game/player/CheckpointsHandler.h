#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"

namespace game {

class Checkpoints;

// On the character: remembers the last checkpoint passed, and tells the
// checkpoint the character's track axis and heading there, so a revive puts
// the character back on the right road even after a turn.
class CheckpointsHandler : public engine::Component {
public:
    CheckpointsHandler() = default;
    CheckpointsHandler(const CheckpointsHandler& other);

    void Visit(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    Checkpoints* LastCheckpoint() const;
    void SetLastCheckpoint(Checkpoints* checkpoint);
    void UnPause();

    engine::Callback<Checkpoints&> onCheckpoints;
    toolkit::SFX passCheckpoint;

private:
    engine::Ref<Checkpoints> lastCheckpoint_;
};

}  // namespace game
