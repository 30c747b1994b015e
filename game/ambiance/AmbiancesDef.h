#pragma once

#include <memory>
#include <vector>

#include "engine/serial/Asset.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/ambiance/FogDistance.h"
#include "game/ambiance/SpecialMatDef.h"

namespace game {

// The ambiance catalogue: the ambiances in the order levels use them, the
// bonus levels' own, and the special materials every ambiance recolours.
//   {"type": "AmbiancesDef", "defaultFogDistance": "@ambiances/fog/Default",
//    "ambianceBonusLevelDef": "@ambiances/GoldVault", "ambiances": ["@ambiances/SunnyCity", ...],
//    "specialsMatRef": [{"id": "ground", "materialRef": "@materials/ground", "flippable": true}, ...]}
class AmbiancesDef : public engine::Asset {
public:
    std::shared_ptr<FogDistance> defaultFogDistance;     // fog of ambiances that give none
    std::shared_ptr<AmbianceDef> ambianceBonusLevelDef;  // may be absent
    std::vector<std::shared_ptr<AmbianceDef>> ambiances;
    // Two entries with one id may stay: the later one wins.
    std::vector<SpecialMatDef> specialsMatRef;

    void Visit(engine::FieldVisitor& v) override;
    // Refuses an empty catalogue and special materials that cannot be made.
    void AfterLoad(engine::AssetProblems& problems) override;

    const std::vector<std::shared_ptr<AmbianceDef>>& GetAmbiancesList() const { return ambiances; }
    // The first entry with that id, or null.
    const SpecialMatDef* FindSpecialMat(const std::string& id) const;
};

}  // namespace game
