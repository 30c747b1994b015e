#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace inspector {

// The selected node's own values (name, active flag, placement) and every
// component's designer fields, edited in place. After a component's field
// changes, its template check runs again and what it finds is shown under it.
class ObjectPanel {
public:
    // Draws inside the current window. `select` hears references followed.
    void Draw(engine::SceneObject& node, const std::function<void(engine::SceneObject&)>& select);

    // Opens the component of that type and gives the keyboard to its field
    // (empty: the component only) the next time the node is drawn, then
    // types `typed` into it.
    void Focus(std::string component, std::string field, std::string typed = {});

private:
    void DrawPlacement(engine::SceneObject& node, bool& focusDone);

    std::string focusComponent_, focusField_, focusTyped_;
    std::string typing_;  // waits for the focused field to take the keyboard
    // The last check of each edited component, by object id.
    std::unordered_map<engine::ObjectId, std::vector<std::string>> problems_;
};

}  // namespace inspector
