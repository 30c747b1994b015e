#pragma once

#include <string>
#include <vector>

#include "game/ambiance/AmbianceSpecialBase.h"

namespace game {

// Puts special material copies in several slots of the renderer on this
// node, once. A missing copy leaves the renderer as it was.
//   {"type": "AmbianceSpecialColorArray",
//    "ids": [{"rendererIdx": 0, "specialMatId": "wall"}, {"rendererIdx": 1, "specialMatId": "trim"}]}
class AmbianceSpecialColorArray : public AmbianceSpecialBase {
public:
    struct MaterialOverride {
        int rendererIdx = 0;       // slot in the renderer's material list
        std::string specialMatId;  // special material id

        void Visit(engine::FieldVisitor& v) {
            engine::Field(v, "rendererIdx", rendererIdx);
            engine::Field(v, "specialMatId", specialMatId);
        }
    };

    std::vector<MaterialOverride> ids;

    void Visit(engine::FieldVisitor& v) override;
    void Apply() override;
};

}  // namespace game
