#pragma once

#include <cstdint>
#include <string>

#include "engine/serial/Asset.h"

namespace game {

// Base of the skin definitions. The asset's name (the last part of its path)
// is the item's id everywhere: saved records, look-ups, localization keys.
class CustomizableDef : public engine::Asset {
public:
    std::int64_t purchaseCost = 0;  // coins; 0: owned from the start
    std::string thumbnail;          // sprite path, "skins/thumbs/<id>"

    void Visit(engine::FieldVisitor& v) override;
    // Refuses a negative price.
    void AfterLoad(engine::AssetProblems& problems) override;

    std::int64_t GetPurchaseCost() const { return purchaseCost; }
    std::string Id() const;
};

}  // namespace game
