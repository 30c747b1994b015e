#pragma once

#include "engine/serial/LinkVisitor.h"

namespace engine {

// Empties every data-asset field of a refused asset. Assets share ownership
// of what they name, so a refused one inside a loop (a group that is its own
// parent, two assets naming each other) would keep the whole loop alive.
class AssetLinkCutter final : public LinkVisitor {
public:
    void AssetReference(const char*, const AssetSlot& slot) override { slot.set(slot.field, nullptr); }
};

}  // namespace engine
