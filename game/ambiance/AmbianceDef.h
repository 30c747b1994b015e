#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/serial/Asset.h"
#include "game/ambiance/FogDistance.h"
#include "game/ambiance/SpecialColorDef.h"
#include "game/ambiance/SpecialPrefabDef.h"

namespace game {

// One visual theme of the levels: sky panorama, fog, colours of the special
// materials, props by spawner id and the decorations shown or hidden.
//   {"type": "AmbianceDef", "thumb": "textures/ambiance/sunny_city_thumb", "fogDistance": null,
//    "skyPano": "textures/sky/sunny_city", "fogColor": "#CDEBFF",
//    "specialColors": [{"id": "ground", "color": "#EEF1F6", "colorAdd": "#000000", "texture": "",
//                       "colorEmission": [0, 0, 0, 1], "textureEmission": ""}],
//    "specialPrefabs": [{"id": "roadside_l", "prefab": "@track/props/Palm",
//                        "offsetMin": [0, 0, -2], "offsetMax": [0, 0, 2]}],
//    "showElementsIds": ["palms"], "hiddenElementsIds": ["street_lamps"], "fireAmbiance": null}
// Its id is its asset name, e.g. "SunnyCity".
class AmbianceDef : public engine::Asset, public std::enable_shared_from_this<AmbianceDef> {
public:
    std::string thumb;                          // sprite path, for the progression strip
    std::shared_ptr<FogDistance> fogDistance;   // none: the catalogue's default
    std::string skyPano;                        // texture path
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<SpecialColorDef> specialColors;
    std::vector<SpecialPrefabDef> specialPrefabs;
    std::vector<std::string> showElementsIds;
    std::vector<std::string> hiddenElementsIds;
    std::shared_ptr<AmbianceDef> fireAmbiance;  // may be absent

    void Visit(engine::FieldVisitor& v) override;
    void AfterLoad(engine::AssetProblems& problems) override;

    // The last part of the asset's path ("SunnyCity").
    std::string Id() const;

    // Previews on the scene's controller, without and with the fire variant.
    void Try();
    void TryFire();

    // The first entry with that id, or null.
    const SpecialColorDef* GetSpecialColor(const std::string& id) const;
    const SpecialPrefabDef* GetSpecialPrefab(const std::string& id) const;
};

}  // namespace game
