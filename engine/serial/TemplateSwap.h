#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// A reloaded template taking the place of the one it replaces: each node and
// component of the old tree is paired with its counterpart in the new one
// (children by name and rank among siblings of that name, components by type
// and rank), and every reference held anywhere to the old one moves over, so
// nothing that named the template has to look it up again.
class TemplateSwap {
public:
    using Pairs = std::vector<std::pair<Object*, Object*>>;

    TemplateSwap(SceneObject& from, SceneObject& to);

    // A component of the old root that other files refer to and the new
    // version lacks (the swap would leave them empty); "" when there is none.
    std::string LostReferences() const;
    // Moves the references over; the old tree is left with none.
    void TakeOverReferences() const;

private:
    SceneObject& from_;
    SceneObject& to_;
    Pairs pairs_;
};

}  // namespace engine
