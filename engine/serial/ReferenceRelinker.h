#pragma once

#include <utility>
#include <vector>

#include "engine/serial/LinkVisitor.h"

namespace engine {

// After a copy, points every reference that named a node of the source tree
// at the matching node of the copy. References outside the tree stay.
class ReferenceRelinker final : public LinkVisitor {
public:
    // Pairs (source, copy), sorted by source.
    explicit ReferenceRelinker(const std::vector<std::pair<const Object*, Object*>>& map) : map_(map) {}

    void Reference(const char* name, const RefSlot& slot) override;
    void EventField(const char* name, Event& event) override;

private:
    Object* Map(Object* source) const;
    const std::vector<std::pair<const Object*, Object*>>& map_;
};

}  // namespace engine
