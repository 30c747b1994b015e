#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace inspector {

// The running scene as a tree: each node with its active flag (a checkbox
// that switches it), inactive nodes greyed; a click selects a node. A name
// filter lists every matching node, inactive ones too, by its path.
class SceneTreePanel {
public:
    void Draw(engine::Scene& scene);

    engine::SceneObject* Selected() const { return selected_.Get(); }
    // Selects a node and opens the tree down to it.
    void Select(engine::SceneObject& node);

private:
    void DrawNode(engine::SceneObject& node);
    void DrawFiltered(engine::Scene& scene);

    engine::Ref<engine::SceneObject> selected_;
    engine::Ref<engine::SceneObject> reveal_;  // to open the tree down to, once
    std::string filter_;
};

}  // namespace inspector
