/*
 * Swaps each link found in the source-to-copy pairs for its counterpart and leaves the others as
 * they are.
 */
#include "engine/serial/ReferenceRelinker.h"

#include <algorithm>

namespace engine {

Object* ReferenceRelinker::Map(Object* source) const {
    if (!source) return nullptr;
    // Binary search: pairs not sorted by source would be missed.
    auto it = std::lower_bound(map_.begin(), map_.end(), source,
                               [](const std::pair<const Object*, Object*>& p, const Object* s) { return p.first < s; });
    if (it != map_.end() && it->first == source) return it->second;
    return nullptr;
}

void ReferenceRelinker::Reference(const char*, const RefSlot& slot) {
    if (Object* copy = Map(slot.Get())) slot.Set(copy);
}

void ReferenceRelinker::EventField(const char*, Event& event) {
    // The cast relies on components being paired with components.
    for (PersistentCall& call : event.PersistentCalls())
        if (Object* copy = Map(call.target.Get())) call.target = Ref<Component>(static_cast<Component*>(copy));
}

}  // namespace engine
