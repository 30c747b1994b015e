#pragma once

#include <cstdint>

namespace game {

// An item that unlocks by itself at a player level.
class ILevelLocked {
public:
    virtual ~ILevelLocked() = default;
    virtual std::int64_t GetUnlockLevel() const = 0;
};

}  // namespace game
