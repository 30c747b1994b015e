#pragma once

#include <string>

#include "game/ambiance/AmbianceSpecialBase.h"

namespace game {

// An element shown only in the ambiances that list its id in
// showElementsIds: the renderer on this node, or with randomShow one of the
// node's children drawn anew at each change.
//   {"type": "AmbianceShow", "id": "palms", "randomShow": false}
class AmbianceShow : public AmbianceSpecialBase {
public:
    std::string id;
    bool randomShow = false;

    void Visit(engine::FieldVisitor& v) override;
    void Apply() override;
    // Hides every child.
    void DisableObject();

protected:
    void OnStart() override;
};

}  // namespace game
