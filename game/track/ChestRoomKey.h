#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// A spot where the run may put the chest-room key. The key's own trigger
// volume lives on the key template, so an empty spot is never collected.
class ChestRoomKey : public engine::Component {
public:
    void Visit(engine::FieldVisitor& v) override;

    // The character took the key: tell the run, then the spot goes with it.
    void UseKey();
    bool IsUsed() const { return used_; }

    engine::Event onPickUpKey;

private:
    bool used_ = false;
};

}  // namespace game
