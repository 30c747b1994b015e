#pragma once

#include <string>

#include "game/ambiance/AmbianceSpecialBase.h"

namespace game {

// Puts the controller's run-time copy of a special material in one slot of
// the renderer on this node, once: later ambiances recolour the copy itself.
//   {"type": "AmbianceSpecialColor", "id": "ground", "matIdx": 0, "allowFlip": false}
class AmbianceSpecialColor : public AmbianceSpecialBase {
public:
    std::string id;         // special material id
    int matIdx = 0;         // slot in the renderer's material list
    bool allowFlip = false; // the mirrored copy may be used

    void Visit(engine::FieldVisitor& v) override;
    void CheckTemplate(engine::AssetProblems& problems) const override;
    void Apply() override;
};

}  // namespace game
