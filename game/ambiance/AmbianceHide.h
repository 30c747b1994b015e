#pragma once

#include <string>

#include "game/ambiance/AmbianceSpecialBase.h"

namespace game {

// Hides the renderer on this node in the ambiances that list its id in
// hiddenElementsIds; shows it in the others.
//   {"type": "AmbianceHide", "id": "street_lamps"}
class AmbianceHide : public AmbianceSpecialBase {
public:
    std::string id;

    void Visit(engine::FieldVisitor& v) override;
    void Apply() override;

protected:
    void OnStart() override;
};

}  // namespace game
